#pragma once

#include <QString>
#include <QWidget>

class CLevelHistory;

// A small chart of a level-detection run: the four channel averages (R, GR,
// GB, B) over the run's measurements against the target level, drawn from
// a history the window keeps. A screen reader hears the latest measurement.
class CLevelChart : public QWidget {
public:
    explicit CLevelChart(const CLevelHistory& history, QWidget* parent = nullptr);

    // Call after the history changed.
    void Refresh();

    // What the chart says in words: the latest measurement, or that there
    // is none yet.
    QString Summary() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CLevelHistory& m_history;
};
