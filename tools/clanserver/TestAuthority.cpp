/*
 * Builds X.509 certificates in memory with OpenSSL: a self-signed CA when a TestAuthority is
 * constructed, then a new key and a certificate signed by that CA for each Issue call. Both kinds
 * start in NewCertificate, which fills in the common fields and leaves issuer, extensions and
 * signature to the caller. The signature must come last because it covers everything set before
 * it. The CA key and certificate live in keys_ until the destructor, and results leave as PEM
 * text.
 */
#include "TestAuthority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace clanserver {

namespace {

// EVP_PKEY is an incomplete type here, so unique_ptr must release it through OpenSSL's own
// function instead of delete.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

// Turns a failed step into an exception whose text names it, such as "test authority: key
// generation".
void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test authority: ") + what);
}

KeyPtr NewKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

// The value uses OpenSSL's configuration syntax. The context supplies the subject certificate,
// from which "hash" computes a key identifier, so the public key must be set before this runs.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Check(ext != nullptr, "extension");
    // X509_add_ext stores a copy and -1 appends it, which is why the local extension is still
    // freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

CertPtr NewCertificate(EVP_PKEY* key, const std::string& commonName, long serial) {
    CertPtr cert(X509_new());
    Check(cert != nullptr, "certificate");
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Validity starts an hour back, so a client clock that runs slightly behind still accepts the
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    return cert;
}

std::string CertPem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The memory BIO owns the bytes, so they are copied out before it is freed.
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

std::string KeyPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

}  // namespace

struct TestAuthority::Keys {
    KeyPtr key;
    CertPtr cert;
};

TestAuthority::TestAuthority(const std::string& commonName) : keys_(new Keys) {
    keys_->key = NewKey();
    keys_->cert = NewCertificate(keys_->key.get(), commonName, 1);
    X509_set_issuer_name(keys_->cert.get(), X509_get_subject_name(keys_->cert.get()));
    AddExtension(keys_->cert.get(), keys_->cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(keys_->cert.get(), keys_->cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(keys_->cert.get(), keys_->cert.get(), NID_subject_key_identifier, "hash");
    Check(X509_sign(keys_->cert.get(), keys_->key.get(), EVP_sha256()) > 0, "ca signature");
    caPem_ = CertPem(keys_->cert.get());
}

TestAuthority::~TestAuthority() { delete keys_; }

void TestAuthority::WriteCaFile(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << caPem_;
    Check(static_cast<bool>(out), "writing the ca file");
}

ServerIdentity TestAuthority::Issue(const std::vector<std::string>& dnsNames) const {
    // One counter for the whole process, atomic because Issue may run on several threads. The
    // first certificate gets 101, apart from the CA's 1.
    static std::atomic<long> serial{100};
    KeyPtr key = NewKey();
    CertPtr cert = NewCertificate(key.get(), dnsNames.empty() ? "server" : dnsNames.front(), ++serial);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(keys_->cert.get()));
    std::string names;
    // Names a and b become "DNS:a,DNS:b". With no names the extension is left out and the common
    // name is "server".
    for (const auto& dns : dnsNames) names += (names.empty() ? "DNS:" : ",DNS:") + dns;
    if (!names.empty()) AddExtension(cert.get(), keys_->cert.get(), NID_subject_alt_name, names);
    AddExtension(cert.get(), keys_->cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), keys_->cert.get(), NID_ext_key_usage, "serverAuth");
    Check(X509_sign(cert.get(), keys_->key.get(), EVP_sha256()) > 0, "server signature");
    return {CertPem(cert.get()), KeyPem(key.get())};
}

}  // namespace clanserver
