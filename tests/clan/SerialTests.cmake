# Read by ctest after the discovered clan tests: the load test measures how the client keeps up with a
# flood, so it runs alone rather than beside the rest of the suite on the same cores.
set_tests_properties(ClanLoad.TwoHundredClientsAndTenThousandMessagesLoseAndTimeOutNothing PROPERTIES RUN_SERIAL TRUE)
