#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The game network's payload cipher: OpenSSL's password-based "Salted__" format with AES-256 in CBC
// mode and PKCS#7 padding. Key and initialisation vector come from the pass phrase and an 8-byte salt
// through OpenSSL's EVP_BytesToKey with MD5 and one iteration (the `openssl enc -aes-256-cbc -md md5`
// format). The text form is Base64 with a line break after every 64 characters.
//
// Salts come from the system's cryptographic random source. Both directions are pure functions of
// their arguments (but for the salt) and safe to call from any thread. A failure (no pass phrase, text
// that is not Base64, a wrong magic, a wrong pass phrase or truncated data) returns an empty result.
//
// In QML the single instance is the `AesCipher` singleton of the Lumo module.
class AesCipher : public QObject {
    Q_OBJECT

public:
    explicit AesCipher(QObject* parent = nullptr);

    // UTF-8 bytes of plainText encrypted with passPhrase, as Base64 text with line breaks.
    Q_INVOKABLE QString encrypt(const QString& plainText, const QString& passPhrase) const;
    // The UTF-8 text that encrypt made; empty when cipherText cannot be decrypted with passPhrase.
    Q_INVOKABLE QString decrypt(const QString& cipherText, const QString& passPhrase) const;

    // Raw forms. encryptBytes(plain, pass, salt) uses the given 8-byte salt (tests compare with openssl);
    // an empty salt draws a random one.
    static QByteArray encryptBytes(const QByteArray& plain, const QByteArray& passPhrase,
                                   const QByteArray& salt = QByteArray());
    // Decrypts the binary "Salted__" form; ok is false on any failure.
    static QByteArray decryptBytes(const QByteArray& salted, const QByteArray& passPhrase,
                                   bool* ok = nullptr);

    // Base64 with a line break after every 64 characters (and after the last line), as openssl -a writes.
    static QByteArray toBase64Lines(const QByteArray& data);
    // Base64 text with or without line breaks; ok is false when it holds anything else.
    static QByteArray fromBase64Lines(const QByteArray& text, bool* ok = nullptr);
};
