#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Scripted answers for the native dialogs, so that tests and the headless launcher can run games
// that ask the player something. Answers are used first in, first out, one per dialog:
//   "ok"          accept (a text input keeps its prefilled text)
//   "cancel"      reject
//   "ok=TEXT"     accept a text input with TEXT entered
//   "cancel=TEXT" reject a text input after TEXT was entered (it reports its prefilled text)
// Answers come from push() or, once at first use, from the environment variable
// LUMO_DIALOG_ANSWERS holding a JSON array of such strings, e.g. ["ok", "ok=Hen", "cancel"].
// Once answers were scripted, a dialog without an answer left is answered "cancel", never shown.
// GUI thread only.
class DialogAnswers {
public:
    struct Answer {
        bool accepted = false;
        bool hasText = false;
        QString text;
    };

    static void push(const QString& answer);
    static void clear();
    // true when answers are scripted (even if all were used).
    static bool scripted();
    // The next answer; "cancel" when none is left.
    static Answer take();
    // Called at every take(), while the dialog counts as open (tests check what the player can do
    // meanwhile); an empty function removes it.
    static void setOnAnswer(std::function<void()> callback);

private:
    static void loadEnvironment();
};
