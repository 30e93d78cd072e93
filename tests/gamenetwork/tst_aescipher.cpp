// The payload cipher against the openssl command line in both directions, and refused inputs.

#include "AesCipher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {
// Runs openssl enc with the game network's parameters; input on stdin, output returned.
QByteArray runOpenssl(const QStringList& extra, const QByteArray& input, const QString& pass) {
    QProcess process;
    // extra comes last and selects the mode: "-d" decrypts, "-S" with a hex value sets the salt,
    // nothing encrypts with a random salt.
    process.start(QStringLiteral("openssl"),
                  QStringList{"enc", "-aes-256-cbc", "-md", "md5", "-a", "-pass", "pass:" + pass} + extra);
    process.write(input);
    // End of input is what lets openssl finish; with the channel open it would wait for more until
    // the timeout.
    process.closeWriteChannel();
    process.waitForFinished(10000);
    // A failure gives a marker text, since an empty result is the right answer for the row with
    // the empty plain text.
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray("<openssl failed>");
}
} // namespace

class AesCipherTest : public QObject {
    Q_OBJECT

private slots:
    void interoperatesWithOpenssl_data();
    void interoperatesWithOpenssl();
    void fixedSaltGivesOpensslsBytes();
    void refusesWhatItCannotDecrypt_data();
    void refusesWhatItCannotDecrypt();
    void saltsDiffer();
};

// The rows sit on the edges of padding and encoding. Block padding always adds something, so the
// empty text takes one block of 16 bytes and the 16-byte text takes two. The 500 characters pad to
// 512 bytes, 528 with the header, which is 704 Base64 characters or 11 lines of 64.
void AesCipherTest::interoperatesWithOpenssl_data() {
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("pass");
    QTest::newRow("empty") << ""
                           << "Qr4tLmN8pXs2VbH6jKd9TfAe";
    QTest::newRow("one block exactly") << "0123456789abcdef"
                                       << "secret";
    QTest::newRow("json request") << R"({"action":"login","device_id":"abc","platform":"Linux"})"
                                  << "secret";
    QTest::newRow("non-ASCII text and pass") << "Grüße, 鶏 🐔"
                                             << "pässwort";
    QTest::newRow("long, several Base64 lines") << QString(500, QLatin1Char('x')) << "p";
}

void AesCipherTest::interoperatesWithOpenssl() {
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("openssl is not installed");
    QFETCH(QString, plain);
    QFETCH(QString, pass);
    AesCipher cipher;
    const QString ours = cipher.encrypt(plain, pass);
    QVERIFY(!ours.isEmpty());
    // openssl's -a breaks its Base64 at 64 characters and expects lines on reading too.
    for (const QString& line : ours.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY(line.size() <= 64);
    QCOMPARE(QString::fromUtf8(runOpenssl({"-d"}, ours.toLatin1(), pass)), plain);
    // The other direction. Both sides salt at random, so the encrypted texts cannot be compared;
    // each side has to read what the other wrote.
    const QByteArray theirs = runOpenssl({}, plain.toUtf8(), pass);
    QCOMPARE(cipher.decrypt(QString::fromLatin1(theirs), pass), plain);
}

void AesCipherTest::fixedSaltGivesOpensslsBytes() {
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("openssl is not installed");
    const QByteArray salt = QByteArray::fromHex("0011223344556677");
    const QByteArray ours = AesCipher::encryptBytes("hello henhouse", "secret", salt);
    // The header is 8 bytes of magic followed by the 8 bytes of salt, so the ciphertext starts at
    // byte 16.
    QCOMPARE(ours.left(16), QByteArray("Salted__") + salt);
    // With an explicit salt, openssl 3 writes the ciphertext without the header.
    const QByteArray theirs = QByteArray::fromBase64(
        runOpenssl({"-S", "0011223344556677"}, "hello henhouse", QStringLiteral("secret")));
    // Takes the header off only if openssl wrote one, so that the comparison holds for both forms
    // of output.
    QCOMPARE(ours.mid(16), theirs.startsWith("Salted__") ? theirs.mid(16) : theirs);
}

void AesCipherTest::refusesWhatItCannotDecrypt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pass");
    // A fixed salt keeps the case exact: with a random one a wrong key would, once in a few hundred
    // runs, end in valid padding by chance.
    const QString good = QString::fromLatin1(AesCipher::toBase64Lines(
        AesCipher::encryptBytes("{\"a\":1}", "right", QByteArray::fromHex("0102030405060708"))));
    QTest::newRow("wrong pass phrase") << good << "wrong";
    QTest::newRow("empty pass phrase") << good << "";
    QTest::newRow("not Base64") << "%%%not base64%%%"
                                << "right";
    // 48 bytes are a multiple of the block size and valid Base64, so only the missing "Salted__"
    // is wrong here.
    QTest::newRow("no magic") << QString::fromLatin1(QByteArray(48, 'A').toBase64()) << "right";
    // The whole message is 32 bytes, the header and one block. Cutting 12 Base64 characters leaves
    // a broken block.
    QTest::newRow("truncated") << good.left(good.size() - 12) << "right";
    // Exactly the 16 header bytes with no ciphertext; even an empty text would have one block
    // after them.
    QTest::newRow("magic only") << QString::fromLatin1(QByteArray("Salted__12345678").toBase64()) << "right";
    QTest::newRow("empty") << ""
                           << "right";
}

void AesCipherTest::refusesWhatItCannotDecrypt() {
    QFETCH(QString, text);
    QFETCH(QString, pass);
    AesCipher cipher;
    // Refusal shows as an empty string. An empty QString compares equal to a null one, so the good
    // message must hold a text that is not empty.
    QCOMPARE(cipher.decrypt(text, pass), QString());
}

void AesCipherTest::saltsDiffer() {
    AesCipher cipher;
    const QString a = cipher.encrypt(QStringLiteral("same"), QStringLiteral("pass"));
    const QString b = cipher.encrypt(QStringLiteral("same"), QStringLiteral("pass"));
    // The same salt would give the same key and start vector, and so the same text twice.
    QVERIFY(a != b);
    QCOMPARE(cipher.decrypt(a, QStringLiteral("pass")), QStringLiteral("same"));
}

// A core application is enough, as neither QProcess nor the cipher needs a display.
QTEST_GUILESS_MAIN(AesCipherTest)
#include "tst_aescipher.moc"
