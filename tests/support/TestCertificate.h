#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bakery::test {

// A self-signed certificate for 127.0.0.1 and its key, made by the openssl command.
struct TestCertificate {
    std::string cert, key;
    bool made = false;

    explicit TestCertificate(const std::filesystem::path& dir)
        : cert((dir / "cert.pem").string()), key((dir / "key.pem").string()) {
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                 "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                 key + "' -out '" + cert + "' >/dev/null 2>&1";
        made = std::system(make.c_str()) == 0;
    }
};

} // namespace bakery::test
