#pragma once
// A certificate authority made at run time for loopback TLS servers: a fresh CA key and
// certificate, and server certificates it signs for the names asked for. Nothing is stored
// except where a caller writes the CA certificate for a client to trust.

#include <filesystem>
#include <string>
#include <vector>

namespace clanserver {

struct ServerIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
};

class TestAuthority {
public:
    explicit TestAuthority(const std::string& commonName = "m3 test authority");
    ~TestAuthority();
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    const std::string& CaCertificatePem() const { return caPem_; }
    // Writes the CA certificate where a client's trust setting can point.
    void WriteCaFile(const std::filesystem::path& path) const;
    // A server certificate for the DNS names, valid for a day, signed by this authority.
    ServerIdentity Issue(const std::vector<std::string>& dnsNames) const;

private:
    struct Keys;
    Keys* keys_;
    std::string caPem_;
};

}  // namespace clanserver
