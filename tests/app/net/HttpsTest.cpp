// https verifies the peer and the host: a test CA made here signs the development server's
// certificate; a certificate for another host, or one from an authority the client does not
// trust, is refused.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "app/net/NetTestSupport.h"
#include "platform/net/http/WebRequest.h"

namespace {

namespace fs = std::filesystem;

// Runs the openssl command line in dir; true when it succeeded.
bool OpenSsl(const fs::path& dir, const std::string& arguments) {
    const std::string command = "cd '" + dir.string() + "' && openssl " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A CA and, signed by it, a server certificate for the given subject names.
bool MakeCertificates(const fs::path& dir, const std::string& caName, const std::string& serverName,
                      const std::string& altNames) {
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    nettest::WriteAll(dir / (serverName + ".ext"), "subjectAltName=" + altNames + "\n");
    return OpenSsl(dir, "req -x509 " + ec + " -keyout " + caName + ".key -out " + caName + ".pem -days 2 -subj /CN=" +
                            caName + " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign") &&
           OpenSsl(dir, "req " + ec + " -keyout " + serverName + ".key -out " + serverName + ".csr -subj /CN=" + serverName) &&
           OpenSsl(dir, "x509 -req -in " + serverName + ".csr -CA " + caName + ".pem -CAkey " + caName + ".key -CAcreateserial -out " +
                            serverName + ".pem -days 2 -extfile " + serverName + ".ext");
}

class HttpsTest : public nettest::NetTest {
protected:
    void TearDown() override {
        platform::WebRequest::SetCaFile("");
        NetTest::TearDown();
    }

    platform::WebRequestResult Fetch(const std::string& serverName) {
        DevServer::Options options;
        options.ntpPort = std::nullopt;
        options.certFile = files_.path() / (serverName + ".pem");
        options.keyFile = files_.path() / (serverName + ".key");
        StartServer(options);
        platform::WebRequest request(HTTPManager::Pool(), Url("/headers"), "GET");
        request.SetTimeoutSeconds(10);
        request.Send();
        PumpUntil([&] { return request.isDone(); });
        return request.result();
    }
};

TEST_F(HttpsTest, OnlyACertificateOfATrustedAuthorityForThisHostIsAccepted) {
    ASSERT_TRUE(MakeCertificates(files_.path(), "testca", "loopback", "IP:127.0.0.1,DNS:localhost"));
    ASSERT_TRUE(MakeCertificates(files_.path(), "testca2", "elsewhere", "DNS:elsewhere.example"));
    platform::WebRequest::SetCaFile((files_.path() / "testca.pem").string());
    EXPECT_EQ(Fetch("loopback"), platform::WebRequestResult::Success);

    // Signed by another authority than the trusted one.
    platform::WebRequest::SetCaFile((files_.path() / "testca2.pem").string());
    EXPECT_EQ(Fetch("loopback"), platform::WebRequestResult::ConnectionError);

    // Trusted authority, but the certificate names another host.
    EXPECT_EQ(Fetch("elsewhere"), platform::WebRequestResult::ConnectionError);
}

}  // namespace
