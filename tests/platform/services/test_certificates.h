#pragma once
// A throwaway CA and a server certificate signed by it (for 127.0.0.1 unless the test names
// another subject), plus a second CA that signed nothing the server uses. Made with openssl.

#include <cstdlib>
#include <string>

#include "temp_dir.h"

namespace rl::services::testing {

struct TestCertificates {
    TempDir dir;
    std::string ca, serverCert, serverKey, otherCa;
    bool ok = false;

    // subject: "/CN=..."; altNames: the subjectAltName extension ("IP:127.0.0.1,DNS:example.test").
    explicit TestCertificates(const std::string& subject = "/CN=127.0.0.1",
                              const std::string& altNames = "IP:127.0.0.1") {
        const auto p = [this](const char* name) { return (dir.path() / name).string(); };
        ca = p("ca.pem");
        serverCert = p("server.pem");
        serverKey = p("server.key");
        otherCa = p("other-ca.pem");
        const std::string quiet = " >/dev/null 2>&1";
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2";
        const std::string commands[] = {
            "openssl req -x509" + key + " -keyout " + p("ca.key") + " -out " + ca +
                " -subj /CN=Ridgeline-Test-CA -addext basicConstraints=critical,CA:TRUE"
                " -addext keyUsage=critical,keyCertSign",
            "openssl req -x509" + key + " -keyout " + serverKey + " -out " + serverCert + " -CA " + ca +
                " -CAkey " + p("ca.key") + " -subj " + subject + " -addext subjectAltName=" + altNames +
                " -addext basicConstraints=CA:FALSE",
            "openssl req -x509" + key + " -keyout " + p("other-ca.key") + " -out " + otherCa +
                " -subj /CN=Someone-Else -addext basicConstraints=critical,CA:TRUE",
        };
        ok = true;
        for (const auto& c : commands) ok = ok && std::system((c + quiet).c_str()) == 0;
    }
};

}  // namespace rl::services::testing
