// A small game with a LevelEditor that stores entities of type "crate" (properties `weight` and
// `label`), run in a QML engine of its own from a folder that holds its documents and its store.
// Used by the tests and the benchmark that save and load large levels. The caller registers the
// engine's service and entity types and initialises the lumo_qml resources first.
#pragma once

#include "LumoFileUtils.h"
#include "TextFiles.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>

#include <cstdio>
#include <memory>

struct LevelGame {
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> root; // null when the game could not be made (the reason is on stderr)

    // Runs body as a script function in which `e` is the level editor and `m` the entity manager;
    // returns what it returns. A script error goes to stderr.
    QVariant run(const QString& body) {
        QQmlExpression expression(qmlContext(root.get()), root.get(),
                                  QStringLiteral("(function() { var e = editor, m = manager; ") + body +
                                      QStringLiteral(" })()"));
        const QVariant result = expression.evaluate();
        if (expression.hasError())
            std::fprintf(stderr, "script error: %s\n", qPrintable(expression.error().toString()));
        return result;
    }

    // Creates count crates; properties is a script object literal for crate i, such as
    // "{x: i, y: 2 * i, weight: i}".
    void addCrates(int count, const QString& properties) {
        run(QStringLiteral("for (var i = 0; i < %1; ++i) m.createEntityFromEntityTypeAndVariationType("
                           "Object.assign({entityType: 'crate'}, %2))")
                .arg(count)
                .arg(properties));
    }

    // How many times saveLevelFinished came.
    int saves() const { return root->property("saves").toInt(); }

    // Writes the game's documents into folder (again) and starts it, with its store in folder/store.
    static LevelGame start(const QString& folder, LumoFileUtils* fileUtils) {
        writeFile(folder + QStringLiteral("/Main.qml"),
                  "import QtQuick\nimport Lumo 1.0\n"
                  "Item {\n"
                  "  property alias editor: levelEditor\n"
                  "  property alias manager: entityManager\n"
                  "  property int saves: 0\n"
                  "  Item { id: level }\n"
                  "  EntityManager { id: entityManager; entityContainer: level\n"
                  "    dynamicCreationEntityList: [Qt.resolvedUrl(\"Crate.qml\")] }\n"
                  "  LevelEditor { id: levelEditor; toStoreEntityTypes: [\"crate\"]\n"
                  "    onSaveLevelFinished: saves += 1 }\n"
                  "}\n");
        writeFile(folder + QStringLiteral("/Crate.qml"),
                  "import QtQuick\nimport Lumo 1.0\n"
                  "EntityBase { entityType: \"crate\"; property int weight; property string label;"
                  " toStoreProperties: [\"weight\", \"label\"] }\n");
        LevelGame game;
        game.engine = std::make_unique<QQmlEngine>();
        game.engine->addImportPath(QStringLiteral("qrc:/qml"));
        game.engine->setOfflineStoragePath(folder + QStringLiteral("/store"));
        game.engine->rootContext()->setContextProperty(QStringLiteral("fileUtils"), fileUtils);
        QQmlComponent component(game.engine.get(), QUrl::fromLocalFile(folder + QStringLiteral("/Main.qml")));
        game.root.reset(component.create());
        if (!game.root)
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return game;
    }
};
