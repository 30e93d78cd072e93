/*
 * Turns text into the salted, Base64-wrapped cipher form and back. Encrypting derives key and IV
 * from pass phrase and salt, runs the cipher, puts magic and salt in front and breaks the Base64
 * text into lines; decrypting undoes these steps in reverse and checks the shape of the data
 * before it derives a key. Both directions share deriveKey and runCipher, so cipher, digest and
 * iteration count cannot differ between them. No state is kept between calls.
 */
#include "AesCipher.h"

#include <QRandomGenerator>

#include <openssl/evp.h>

#include <memory>

namespace {
constexpr int kSaltSize = 8;
constexpr int kKeySize = 32;
// Also the AES block size, which is why it serves below as output slack and in the length checks.
constexpr int kIvSize = 16;
const QByteArray kMagic = QByteArrayLiteral("Salted__");

// Frees the context on every return path of runCipher.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// key must have room for 32 bytes and iv for 16, and salt must hold 8, since OpenSSL reads exactly
// that many. The call returns the key length, or 0 on an error, so the comparison catches
// failures.
bool deriveKey(const QByteArray& passPhrase, const QByteArray& salt, unsigned char* key, unsigned char* iv) {
    return EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          reinterpret_cast<const unsigned char*>(passPhrase.constData()),
                          int(passPhrase.size()), 1, key, iv) == kKeySize;
}

// Runs the cipher over input in one pass; returns false on any OpenSSL failure (a wrong key shows as a
// padding failure at the end).
bool runCipher(bool encrypting, const unsigned char* key, const unsigned char* iv, const QByteArray& input,
               QByteArray* output) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        return false;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypting ? 1 : 0) != 1)
        return false;
    // Padding adds 1 to 16 bytes, so one extra block is enough. For 20 bytes of plain text the
    // buffer has 36; the update writes 16, the final call 16 more, and the result is cut to 32.
    output->resize(input.size() + kIvSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(output->data()), &written,
                         reinterpret_cast<const unsigned char*>(input.constData()), int(input.size())) != 1)
        return false;
    int finalWritten = 0;
    if (EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(output->data()) + written,
                           &finalWritten) != 1)
        return false;
    output->resize(written + finalWritten);
    return true;
}
} // namespace

AesCipher::AesCipher(QObject* parent) : QObject(parent) {}

QString AesCipher::encrypt(const QString& plainText, const QString& passPhrase) const {
    const QByteArray salted = encryptBytes(plainText.toUtf8(), passPhrase.toUtf8());
    // Only a failure gives an empty result: even empty plain text makes 8 + 8 + 16 = 32 bytes.
    return salted.isEmpty() ? QString() : QString::fromLatin1(toBase64Lines(salted));
}

QString AesCipher::decrypt(const QString& cipherText, const QString& passPhrase) const {
    bool ok = false;
    const QByteArray salted = fromBase64Lines(cipherText.toLatin1(), &ok);
    if (!ok)
        return QString();
    const QByteArray plain = decryptBytes(salted, passPhrase.toUtf8(), &ok);
    return ok ? QString::fromUtf8(plain) : QString();
}

QByteArray AesCipher::encryptBytes(const QByteArray& plain, const QByteArray& passPhrase,
                                   const QByteArray& salt) {
    if (passPhrase.isEmpty() || (!salt.isEmpty() && salt.size() != kSaltSize))
        return QByteArray();
    QByteArray usedSalt = salt;
    if (usedSalt.isEmpty()) {
        usedSalt.resize(kSaltSize);
        quint32 words[2];
        // Two 32-bit words fill the 8 bytes of the salt.
        QRandomGenerator::system()->fillRange(words);
        memcpy(usedSalt.data(), words, kSaltSize);
    }
    unsigned char key[kKeySize];
    unsigned char iv[kIvSize];
    QByteArray cipher;
    if (!deriveKey(passPhrase, usedSalt, key, iv) || !runCipher(true, key, iv, plain, &cipher))
        return QByteArray();
    return kMagic + usedSalt + cipher;
}

QByteArray AesCipher::decryptBytes(const QByteArray& salted, const QByteArray& passPhrase, bool* ok) {
    if (ok)
        *ok = false;
    const int headerSize = int(kMagic.size()) + kSaltSize;
    // The header takes 16 bytes and padding makes at least one block, so the shortest valid input
    // is 32 bytes. An input of 40 leaves 24 after the header, not a whole number of blocks, and is
    // refused.
    if (passPhrase.isEmpty() || salted.size() < headerSize + kIvSize || !salted.startsWith(kMagic) ||
        (salted.size() - headerSize) % kIvSize != 0)
        return QByteArray();
    unsigned char key[kKeySize];
    unsigned char iv[kIvSize];
    QByteArray plain;
    if (!deriveKey(passPhrase, salted.mid(kMagic.size(), kSaltSize), key, iv) ||
        !runCipher(false, key, iv, salted.mid(headerSize), &plain))
        return QByteArray();
    // Set only after the padding was accepted, so a caller can tell decrypted empty data from a
    // failure.
    if (ok)
        *ok = true;
    return plain;
}

QByteArray AesCipher::toBase64Lines(const QByteArray& data) {
    const QByteArray text = data.toBase64();
    QByteArray lines;
    // Room for the text and its breaks: 100 characters reserve 100 + 1 + 1 = 102, just what lines
    // of 64 and 36 with a break each need.
    lines.reserve(text.size() + text.size() / 64 + 1);
    for (qsizetype i = 0; i < text.size(); i += 64) {
        lines += text.mid(i, 64);
        lines += '\n';
    }
    return lines;
}

QByteArray AesCipher::fromBase64Lines(const QByteArray& text, bool* ok) {
    QByteArray compact;
    compact.reserve(text.size());
    for (char c : text) {
        // Stripped beforehand, because the strict decoding below would refuse them.
        if (c == '\n' || c == '\r' || c == ' ')
            continue;
        compact += c;
    }
    auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    // Text with nothing but blanks and breaks decodes without error but still counts as a failure.
    if (ok)
        *ok = bool(result) && !compact.isEmpty();
    return result ? *result : QByteArray();
}
