/*
 * Walks a Qt Quick item tree with an explicit stack and settles for each item it reaches whether
 * to take it, pass over its subtree or descend. The verdict depends on the item's meta-object and
 * the wanted names alone, so it is worked out once per type and kept in a hash for one search. The
 * names are stored as UTF-8 before the walk starts, because the matching reads them from the
 * members.
 */
#include "ItemTreeSearch.h"

#include <QMetaMethod>
#include <QQuickItem>

ItemTreeSearch::ItemTreeSearch(QObject* parent) : QObject(parent) {}

QQuickItem* ItemTreeSearch::firstItem(QQuickItem* root, const QStringList& members, const QString& skipped) {
    if (!root)
        return nullptr;
    m_members.clear();
    for (const QString& member : members)
        m_members.append(member.toUtf8());
    m_skipped = skipped.toUtf8();
    m_matches.clear();
    // Depth first without recursion: the items still to look at, the next one last.
    QList<QQuickItem*> pending;
    const QList<QQuickItem*> top = root->childItems();
    // Pushed in reverse because takeLast pops the end: children A, B, C go in as C, B, A and come
    // out in order.
    for (auto it = top.crbegin(); it != top.crend(); ++it)
        pending.append(*it);
    QQuickItem* found = nullptr;
    while (!pending.isEmpty() && !found) {
        QQuickItem* item = pending.takeLast();
        switch (matchOf(item)) {
        case Take:
            found = item;
            break;
        case Search: {
            const QList<QQuickItem*> children = item->childItems();
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                pending.append(*it);
            break;
        }
        case Skip:
            break;
        }
    }
    // The keys are bare pointers and the verdicts hold for one set of names, so neither may reach
    // the next search.
    m_matches.clear();
    return found;
}

ItemTreeSearch::Match ItemTreeSearch::matchOf(const QQuickItem* item) {
    const QMetaObject* type = item->metaObject();
    const auto known = m_matches.constFind(type);
    if (known != m_matches.constEnd())
        return *known;
    Match match = Search;
    // Tested first, so the skipped name wins even when every wanted member is present.
    if (!m_skipped.isEmpty() && hasMember(type, m_skipped)) {
        // With an empty member list no type becomes Take, and the search ends with null.
        match = Skip;
    } else if (!m_members.isEmpty()) {
        match = Take;
        for (const QByteArray& member : std::as_const(m_members)) {
            if (!hasMember(type, member)) {
                match = Search;
                break;
            }
        }
    }
    m_matches.insert(type, match);
    return match;
}

bool ItemTreeSearch::hasMember(const QMetaObject* type, const QByteArray& name) {
    if (type->indexOfProperty(name.constData()) >= 0)
        return true;
    // Compares bare names, since looking a method up by index would need its full signature;
    // inherited methods count too.
    for (int m = 0; m < type->methodCount(); ++m) {
        if (type->method(m).name() == name)
            return true;
    }
    return false;
}
