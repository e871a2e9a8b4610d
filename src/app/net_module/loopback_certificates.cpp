/*
 * Makes a small authority and a server certificate in memory with OpenSSL, then writes them out as
 * PEM files. makeLoopbackCertificates() generates both keys, signs the authority's certificate
 * with its own key, and signs the server's with that same key, so a client that trusts ca.pem
 * accepts the server. The order is fixed, because the second certificate takes its issuer name and
 * key identifier from the first. A failed step returns a message at once, and the OpenSSL objects
 * made so far are freed by their owners.
 */
#include "app/net_module/loopback_certificates.h"

#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace rl::app::scenario {
namespace {

// One deleter for the OpenSSL objects and the C file alike; the overload is picked by pointer
// type.
struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Certificate = std::unique_ptr<X509, Free>;

// Takes the oldest entry of this thread's OpenSSL error queue and clears the rest, so that
// leftovers don't turn up in a later message. With an empty queue the text is `what` alone.
std::string lastError(const char* what) {
    const unsigned long code = ERR_get_error();
    char text[256] = "";
    if (code != 0) ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return std::string(what) + (code != 0 ? std::string(": ") + text : std::string());
}

// The context carries both certificates because values such as "hash" and "keyid" are computed
// from them. X509_add_ext stores a copy, so the extension made here is still freed here.
bool addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, certificate, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    return ext && X509_add_ext(certificate, ext.get(), -1) == 1;
}

// A version 3 certificate for `subject`'s key, signed by `issuerKey` (itself when issuer is null).
Certificate makeCertificate(EVP_PKEY* key, const char* commonName, long serial, int days, X509* issuer,
                            EVP_PKEY* issuerKey,
                            std::initializer_list<std::pair<int, const char*>> extensions) {
    Certificate c(X509_new());
    // The version field counts from zero, so 2 means version 3, which extensions need.
    if (!c || X509_set_version(c.get(), 2) != 1) return nullptr;
    ASN1_INTEGER_set(X509_get_serialNumber(c.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(c.get()), -60);  // a clock a little behind still accepts it
    X509_gmtime_adj(X509_getm_notAfter(c.get()), 86400L * days);
    if (X509_set_pubkey(c.get(), key) != 1) return nullptr;
    X509_NAME* name = X509_get_subject_name(c.get());
    const auto* cn = reinterpret_cast<const unsigned char*>(commonName);
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, cn, -1, -1, 0) != 1) return nullptr;
    X509* signer = issuer ? issuer : c.get();
    if (X509_set_issuer_name(c.get(), X509_get_subject_name(signer)) != 1) return nullptr;
    // Comes after the public key is set, since the subject key identifier is a hash of that key,
    // and before signing, since the signature covers the extensions.
    for (const auto& [nid, value] : extensions)
        if (!addExtension(c.get(), signer, nid, value)) return nullptr;
    if (X509_sign(c.get(), issuerKey, EVP_sha256()) <= 0) return nullptr;
    return c;
}

// Writes the private key when `key` is given, otherwise the certificate. The flush brings out
// errors on buffered data, such as a full disk, which the deleter's fclose would drop.
bool writePem(const std::filesystem::path& path, EVP_PKEY* key, X509* certificate) {
    std::unique_ptr<std::FILE, Free> f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    const int ok = key ? PEM_write_PrivateKey(f.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                       : PEM_write_X509(f.get(), certificate);
    return ok == 1 && std::fflush(f.get()) == 0;
}

}  // namespace

std::string makeLoopbackCertificates(const std::filesystem::path& folder, int days,
                                     LoopbackCertificates& out) {
    Key caKey(EVP_EC_gen("P-256"));
    Key serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) return lastError("cannot make a key");
    Certificate ca = makeCertificate(caKey.get(), "Ridgeline-Scenario-CA", 1, days, nullptr, caKey.get(),
                                     {{NID_basic_constraints, "critical,CA:TRUE"},
                                      {NID_key_usage, "critical,keyCertSign"},
                                      {NID_subject_key_identifier, "hash"}});
    if (!ca) return lastError("cannot make the authority's certificate");
    // "keyid" copies the subject key identifier of `ca`, which is there because the authority was
    // made with "hash".
    Certificate server = makeCertificate(serverKey.get(), "127.0.0.1", 2, days, ca.get(), caKey.get(),
                                         {{NID_subject_alt_name, "IP:127.0.0.1"},
                                          {NID_basic_constraints, "CA:FALSE"},
                                          {NID_authority_key_identifier, "keyid"}});
    if (!server) return lastError("cannot make the server's certificate");
    out.caCertificate = folder / "ca.pem";
    out.serverCertificate = folder / "server.pem";
    out.serverKey = folder / "server.key";
    if (!writePem(out.caCertificate, nullptr, ca.get()) ||
        !writePem(out.serverCertificate, nullptr, server.get()) ||
        !writePem(out.serverKey, serverKey.get(), nullptr))
        return "cannot write the certificates into " + folder.string();
    return {};
}

}  // namespace rl::app::scenario
