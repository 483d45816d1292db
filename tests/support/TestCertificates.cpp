/*
 * Builds a test certificate authority and three server certificates signed by it with OpenSSL, and
 * writes them as PEM files into a fresh folder. The CA comes first, because a leaf needs its
 * certificate as issuer and its key for signing; each leaf then gets its own key, certificate and
 * pair of files. A failure in key generation, an extension, signing or writing throws. TestCerts
 * keeps the finished set of paths for later calls.
 */
#include "tests/support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "tests/support/TestEnv.h"

namespace kc_test {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

KeyPtr newKey() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) throw std::runtime_error("test key generation failed");
  return KeyPtr(key, EVP_PKEY_free);
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context supplies the certificates that the extension text refers to: the subject key
  // identifier is hashed from cert's public key, the authority key identifier taken from issuer.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) throw std::runtime_error(std::string("test certificate extension failed: ") + value);
  // The certificate stores its own copy, placed last because of the -1, so ext is still ours to
  // free.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// issuer == nullptr makes a self-signed CA.
CertPtr makeCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
                 const char* altNames) {
  CertPtr cert(X509_new(), X509_free);
  // Versions count from zero, so 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("KeldarChat tests"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // A CA is its own issuer, so its subject name must be filled in before it is copied as the
  // issuer name.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  // Needs the public key set above. The CA gets this identifier too, and the "keyid:always" of its
  // leaves depends on it.
  addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  if (issuer) {
    addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), signer, NID_subject_alt_name, altNames);
  } else {
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  }
  // Signing comes last, since the signature covers the names, dates, key and extensions set before
  // it.
  if (!X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()))
    throw std::runtime_error("test certificate signing failed");
  return cert;
}

// The callback returns non-zero on success, as the PEM writers do, which lets several writes be
// joined with &&.
void writeFile(const std::string& path, const std::function<int(FILE*)>& write) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f || !write(f)) throw std::runtime_error("cannot write " + path);
  std::fclose(f);
}

TestCertificates make() {
  const std::string dir = FreshFolder("certs").string() + "/";
  TestCertificates out;
  out.caFile = dir + "ca.pem";
  out.serverCert = dir + "server.pem";
  out.serverKey = dir + "server-key.pem";
  out.wrongNameCert = dir + "wrong.pem";
  out.wrongNameKey = dir + "wrong-key.pem";
  out.makerCert = dir + "maker.pem";
  out.makerKey = dir + "maker-key.pem";

  KeyPtr caKey = newKey();
  CertPtr ca = makeCert(caKey.get(), "KeldarChat Test CA", 1, nullptr, nullptr, nullptr);
  writeFile(out.caFile, [&](FILE* f) { return PEM_write_X509(f, ca.get()); });

  // The references point into out, whose paths must be assigned before the loop uses them. Serials
  // 2 to 4 follow the CA's 1, so none repeats under this issuer.
  struct Leaf {
    const std::string& cert;
    const std::string& key;
    const char* cn;
    const char* names;
    long serial;
  } leaves[] = {
    { out.serverCert, out.serverKey, "localhost", "IP:127.0.0.1,IP:::1,DNS:localhost", 2 },
    { out.wrongNameCert, out.wrongNameKey, "wrong-name.invalid", "DNS:wrong-name.invalid", 3 },
    { out.makerCert, out.makerKey, "keldarchat.example", "DNS:*.keldarchat.example,DNS:keldarchat.example", 4 },
  };
  for (const auto& leaf : leaves) {
    KeyPtr key = newKey();
    CertPtr cert = makeCert(key.get(), leaf.cn, leaf.serial, ca.get(), caKey.get(), leaf.names);
    // The chain file carries the CA after the leaf, as servers usually send it.
    writeFile(leaf.cert, [&](FILE* f) { return PEM_write_X509(f, cert.get()) && PEM_write_X509(f, ca.get()); });
    writeFile(leaf.key, [&](FILE* f) {
      return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
  }
  return out;
}

}  // namespace

// The static is initialised once even when threads race for it; if make() throws, the next call
// tries again.
const TestCertificates& TestCerts() {
  static const TestCertificates certs = make();
  return certs;
}

}  // namespace kc_test
