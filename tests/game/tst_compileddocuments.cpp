// The documents and scripts that ship as resources come with their QML byte code, so that no start
// (the very first included) parses or compiles them: for each resource folder, every .qml and .js file
// in it has a compiled unit that the QML engine finds by the file's resource URL.
#include "LumoTypeRegistry.h"

#include <QDirIterator>
#include <QtTest>
#include <private/qqmlmetatype_p.h>

class TestCompiledDocuments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(lumo_qml);
        // The engine links its documents' byte code in where it registers its types.
        LumoTypeRegistry::registerAll(false);
    }

    void everyDocumentHasByteCode_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("skipped");
        QTest::newRow("FeatherFall") << QStringLiteral(":/qml") << QStringLiteral(":/qml/Lumo/");
        QTest::newRow("engine") << QStringLiteral(":/qml/Lumo") << QString();
    }

    void everyDocumentHasByteCode() {
        QFETCH(QString, folder);
        QFETCH(QString, skipped);
        QStringList missing;
        int documents = 0;
        QDirIterator it(folder, {QStringLiteral("*.qml"), QStringLiteral("*.js")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!skipped.isEmpty() && path.startsWith(skipped))
                continue;
            ++documents;
            QQmlMetaType::CachedUnitLookupError error = QQmlMetaType::CachedUnitLookupError::NoError;
            if (!QQmlMetaType::findCachedCompilationUnit(QUrl(QStringLiteral("qrc") + path), &error))
                missing << path;
        }
        QVERIFY2(documents > 5,
                 qPrintable(QStringLiteral("only %1 documents under %2").arg(documents).arg(folder)));
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("without byte code: ") + missing.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestCompiledDocuments)
#include "tst_compileddocuments.moc"
