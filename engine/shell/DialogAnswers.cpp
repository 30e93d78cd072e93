/*
 * Keeps one process-wide queue of scripted dialog answers and turns its first entry into a verdict
 * and an optional text at each take(). The functions that read or change the queue run
 * loadEnvironment() first, so answers from the environment stand ahead of pushed ones. The
 * scripted flag outlives the queue: it stays set when the answers run out, until clear().
 */
#include "DialogAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtDebug>

namespace {
struct State {
    QStringList queue;
    bool scripted = false;
    bool environmentRead = false;
    std::function<void()> onAnswer;
};

State& state() {
    static State s;
    return s;
}
} // namespace

void DialogAnswers::loadEnvironment() {
    State& s = state();
    if (s.environmentRead)
        return;
    s.environmentRead = true;
    const QByteArray text = qgetenv("LUMO_DIALOG_ANSWERS");
    if (text.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // Set before the format check, so a malformed variable still counts as scripted and leads to
    // "cancel".
    s.scripted = true;
    if (!document.isArray()) {
        qWarning().noquote() << "DialogAnswers: WARNING: LUMO_DIALOG_ANSWERS is not a JSON array of strings"
                             << "(" + error.errorString() + "); every dialog is answered \"cancel\"";
        return;
    }
    const QJsonArray answers = document.array();
    for (const QJsonValue& answer : answers)
        s.queue.append(answer.toString());
}

void DialogAnswers::push(const QString& answer) {
    loadEnvironment();
    state().scripted = true;
    state().queue.append(answer);
}

void DialogAnswers::clear() {
    // The variable is read first, else its answers would come back at the next call.
    loadEnvironment();
    state().queue.clear();
    state().scripted = false;
}

bool DialogAnswers::scripted() {
    loadEnvironment();
    return state().scripted;
}

void DialogAnswers::setOnAnswer(std::function<void()> callback) {
    state().onAnswer = std::move(callback);
}

DialogAnswers::Answer DialogAnswers::take() {
    loadEnvironment();
    // Runs before the queue is looked at, so an answer pushed by the callback can serve this very
    // dialog.
    if (state().onAnswer)
        state().onAnswer();
    Answer answer;
    if (state().queue.isEmpty())
        return answer;
    const QString text = state().queue.takeFirst();
    // The first "=" splits: "ok=a=b" accepts with the text "a=b". Only the verdict is trimmed and
    // lowercased.
    const int equals = text.indexOf(QLatin1Char('='));
    const QString verdict = (equals < 0 ? text : text.left(equals)).trimmed().toLower();
    answer.accepted = verdict == QLatin1String("ok");
    if (!answer.accepted && verdict != QLatin1String("cancel"))
        qWarning().noquote() << "DialogAnswers: WARNING: unknown answer" << text << "taken as \"cancel\"";
    if (equals >= 0) {
        answer.hasText = true;
        answer.text = text.mid(equals + 1);
    }
    return answer;
}
