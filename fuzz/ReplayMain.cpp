// Runs a fuzzing driver over stored inputs instead of libFuzzer: every file in the folders given on
// the command line once. Used by the test suite to replay the seed corpus and every input that ever
// failed, with the normal compiler and, in the sanitizer build, with ASan and UBSan.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo folder(QString::fromLocal8Bit(argv[i]));
        const QStringList names = QDir(folder.filePath()).entryList(QDir::Files, QDir::Name);
        for (const QString& name : names) {
            QFile file(QDir(folder.filePath()).filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "replaying %s\n", qPrintable(file.fileName()));
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++replayed;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
