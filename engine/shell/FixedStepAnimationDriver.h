#pragma once

#include <QAnimationDriver>

// Drives Qt's animations (QML NumberAnimation & co.) by a fixed step instead of the wall clock, so
// that a scripted run with a fixed dt is the same every time. Installed by the launcher only.
class FixedStepAnimationDriver : public QAnimationDriver {
    Q_OBJECT
public:
    explicit FixedStepAnimationDriver(QObject* parent = nullptr);

    // Moves animation time on by dtSeconds and lets every running animation take its step.
    void advance(double dtSeconds);
    qint64 elapsed() const override;

private:
    double m_elapsedMs = 0;
};
