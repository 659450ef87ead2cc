#pragma once

#include "core/MainWindow.h"
#include "platform/FlexGrid.h"

#include <QStringList>

// A main window that keeps its grid, caption and panels and records the
// run's end ("endBatchRun"). Installed as the main window for its lifetime.
class RecordingMainWindow : public MainWindow
{
public:
    RecordingMainWindow();
    ~RecordingMainWindow() override;

    QStringList calls;

    // The window's grid; reaching it is not recorded as a call.
    FlexGrid grid;
    FlexGrid *mainGrid() override { return &grid; }

    // The caption and the eight status panels, kept as last set.
    QString windowCaption;
    QStringList panels = QStringList(8, QString());
    QString caption() const override { return windowCaption; }
    void setCaption(const QString &text) override { windowCaption = text; }
    void setPanelText(int index, const QString &text) override
    {
        if (index >= 0 && index < panels.size())
            panels[index] = text;
    }
    void endBatchRun() override { calls << QStringLiteral("endBatchRun"); }

private:
    MainWindow *m_previous = nullptr;
};
