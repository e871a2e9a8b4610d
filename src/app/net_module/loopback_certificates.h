#pragma once
// A throwaway certificate authority and a certificate for 127.0.0.1 signed by it, made in the
// process (no openssl command per run): what a loopback HTTPS test server serves and its clients
// trust.

#include <filesystem>
#include <string>

namespace rl::app::scenario {

struct LoopbackCertificates {
    std::filesystem::path caCertificate;      // PEM: the authority the client is told to trust
    std::filesystem::path serverCertificate;  // PEM: CN and subjectAltName 127.0.0.1
    std::filesystem::path serverKey;          // PEM: the server's private key, unencrypted
};

// Writes ca.pem, server.pem and server.key into `folder` (which must exist), valid for `days` days
// from now; P-256 keys, SHA-256 signatures. Returns "" or what failed.
std::string makeLoopbackCertificates(const std::filesystem::path& folder, int days,
                                     LoopbackCertificates& out);

}  // namespace rl::app::scenario
