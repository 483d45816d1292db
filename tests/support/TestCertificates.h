#pragma once
// Certificates for the loopback TLS servers, made at test time: a test CA, a server
// certificate it signed for 127.0.0.1, ::1 and localhost, and one it signed for a name
// that no test connects to. All are PEM files in the test's temporary folder.
#include <string>

namespace kc_test {

struct TestCertificates {
  std::string caFile;
  std::string serverCert;
  std::string serverKey;
  std::string wrongNameCert;  // valid chain, names only "wrong-name.invalid"
  std::string wrongNameKey;
  std::string makerCert;  // names the maker's hosts ("*.keldarchat.example"), reached through kdns
  std::string makerKey;
};

// Made on first use, once per test process.
const TestCertificates& TestCerts();

}  // namespace kc_test
