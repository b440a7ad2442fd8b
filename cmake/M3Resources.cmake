# The runtime resource folder: m3placeholders stages res/ with placeholder content added, and
# m3sign turns the staged folder into "res" beside the executables (the streaming-assets folder
# the game reads), signing and encrypting the ".bytes" files with a development key pair kept in
# <build>/m3sign-keys (never in the source tree).
if(TARGET m3sign)
  set(M3_BUILT_RES_DIR "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/res")
  set(M3_RES_KEYS_DIR "${CMAKE_BINARY_DIR}/m3sign-keys")
  set(M3_RES_STAMP "${CMAKE_BINARY_DIR}/m3sign-res.stamp")
  file(GLOB_RECURSE M3_RES_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/res/*")
  # res/ staged with placeholder content for every listed name that has no file of its own.
  set(M3_STAGED_RES_DIR "${CMAKE_BINARY_DIR}/res-staged")
  add_custom_command(
    OUTPUT "${M3_RES_STAMP}"
    COMMAND m3placeholders --src "${CMAKE_SOURCE_DIR}/res" --lists "${CMAKE_SOURCE_DIR}/res/placeholders"
            --out "${M3_STAGED_RES_DIR}"
    COMMAND m3sign --src "${M3_STAGED_RES_DIR}" --out "${M3_BUILT_RES_DIR}" --keys "${M3_RES_KEYS_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${M3_RES_STAMP}"
    DEPENDS m3sign m3placeholders ${M3_RES_SOURCES}
    COMMENT "Building the runtime resource folder"
    VERBATIM)
  add_custom_target(m3_res ALL DEPENDS "${M3_RES_STAMP}")
  if(TARGET match3)
    add_dependencies(match3 m3_res)
  endif()
  if(TARGET m3_app_tests)
    add_dependencies(m3_app_tests m3_res)
    target_link_libraries(m3_app_tests PRIVATE m3_sign)
    target_compile_definitions(m3_app_tests PRIVATE M3_BUILT_RES_DIR="${M3_BUILT_RES_DIR}" M3_RES_KEYS_DIR="${M3_RES_KEYS_DIR}")
  endif()
  if(TARGET m3_battle_tests)
    add_dependencies(m3_battle_tests m3_res)
    target_compile_definitions(m3_battle_tests PRIVATE M3_BUILT_RES_DIR="${M3_BUILT_RES_DIR}")
  endif()
endif()
