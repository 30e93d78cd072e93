#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QMetaObject;
class QQuickItem;

// Finds items in an item tree natively (QML type ItemTreeSearch). Script code that walks a tree
// through `children` makes a script list of every item's children, which for an entity container
// of thousands of entities fills the script heap (and its garbage collection then holds a frame up).
class ItemTreeSearch : public QObject {
    Q_OBJECT
public:
    explicit ItemTreeSearch(QObject* parent = nullptr);

    // The first item below root (depth first, children in their order; root itself is not looked
    // at) that has every name of members as a property, method or signal, or null. Items that have
    // a member named skipped are neither taken nor searched. The item stays owned by its parent.
    Q_INVOKABLE QQuickItem* firstItem(QQuickItem* root, const QStringList& members, const QString& skipped);

private:
    enum Match { Skip, Take, Search };
    Match matchOf(const QQuickItem* item);
    static bool hasMember(const QMetaObject* type, const QByteArray& name);

    QList<QByteArray> m_members;
    QByteArray m_skipped;
    QHash<const QMetaObject*, Match> m_matches; // of the search in progress
};
