/*
 * Shows a frameless window with a picture, a ripple animation drawn over it, a Start/Stop button,
 * a frequency slider and Exit. The window owns a ClsManip effect that renders each frame through a
 * callback into the picture label. DoRipple is called both to start and to stop the waves, and the
 * code takes IsPlay() reporting "False" as the waves running, so hiding, sliding and closing each
 * stop them first. The slider's value divided by ten becomes the frequency passed to the next
 * DoRipple. One instance lives in g_grp and is shown and unloaded through ShowGRP and UnloadGRP.
 */
#include "services/ui/GRP.h"

#include "core/DataDir.h"
#include "core/ui/ClosingGuard.h"
#include "core/ui/WindowEffects.h"
#include "platform/PathResolver.h"
#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "platform/ui/FormInstance.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>

namespace {

// The single window instance; relaxWindow, ShowGRP and UnloadGRP all go through it.
FormInstance<GRP> g_grp;

// The picture beside the program; a fresh profile gets the one the
// program carries.
QString picturePath()
{
    const QString path = resolvePath(DataDir + QStringLiteral("\\dollar.gif"));
    // Copied from the program's resource only when the file is absent, so an existing file is
    // never overwritten.
    if (!QFile::exists(path))
        QFile::copy(QStringLiteral(":/relax/dollar.gif"), path);
    // Applied on every call, to a fresh copy and an older file alike: owner read and write, read
    // for group and others.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

} // namespace

GRP::GRP(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("GRP"));
    setWindowTitle(QString());
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(247, 247, 247));
    setPalette(p);
    setAutoFillBackground(true);

    Pictbox = new QLabel(this);
    Pictbox->setAlignment(Qt::AlignCenter);
    Pictbox->setMinimumSize(Twips::toPixelsX(5085, this), Twips::toPixelsY(2205, this));
    Slider1 = new QSlider(Qt::Vertical, this);
    // Value / 10 is the frequency: 0 to 20 gives 0.0 to 2.0, and the start value 1 gives the same
    // 0.1 as RippleFrq's default.
    Slider1->setRange(0, 20);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(5);
    Slider1->setTickInterval(1);
    Slider1->setTickPosition(QSlider::TicksRight);
    Slider1->setValue(1);
    Command1 = new QPushButton(QStringLiteral("Start"), this);
    Command1->setToolTip(QStringLiteral("Start Relaxation"));
    cmdclose = new QPushButton(QStringLiteral("E&xit"), this);
    cmdclose->setToolTip(QStringLiteral("Close"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(Pictbox, 0, 0, 1, 3);
    grid->addWidget(Slider1, 0, 3);
    grid->addWidget(Command1, 1, 0);
    // Only the middle column stretches, pushing Start to the left edge and Exit to the right.
    grid->setColumnStretch(1, 1);
    grid->addWidget(cmdclose, 1, 2, 1, 2, Qt::AlignRight);

    connect(Command1, &QPushButton::clicked, this, &GRP::Command1_Click);
    connect(cmdclose, &QPushButton::clicked, this, &GRP::cmdclose_Click);
    connect(Slider1, &QSlider::actionTriggered, this, [this] { Slider1_Scroll(); });
    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Change(); });
    Form_Load();
}

GRP::~GRP() = default; // the animation's timer goes with the effect

void GRP::Form_Load()
{
    Effect = std::make_unique<ClsManip>();
    RippleFrq = 0.1f;
    Effect->IntCls(this, [this](const QImage &frame) { Pictbox->setPixmap(QPixmap::fromImage(frame)); });
    Effect->IntRipple(picturePath(), RippleFrq);
    // Shows the prepared still picture before any animation runs.
    Pictbox->setPixmap(QPixmap::fromImage(Effect->destination));
}

void GRP::Command1_Click()
{
    if (Effect->IsPlay() == QLatin1String("True")) {
        Command1->setText(QStringLiteral("Stop"));
        Effect->DoRipple(RippleFrq);
        // A picture it cannot animate: said, and the effect is idle again.
        if (Effect && Effect->IsPlay() == QLatin1String("True") && !isClosing(this))
            Command1->setText(QStringLiteral("Start"));
    } else {
        Command1->setText(QStringLiteral("Start"));
        Effect->DoRipple(RippleFrq);
    }
}

void GRP::hideEvent(QHideEvent *event)
{
    if (Effect && Effect->IsPlay() == QLatin1String("False")) {
        Command1->setText(QStringLiteral("Start"));
        Effect->DoRipple(RippleFrq);
    }
    QWidget::hideEvent(event);
}

void GRP::Slider1_Scroll()
{
    if (Effect->IsPlay() == QLatin1String("False")) {
        Command1->setText(QStringLiteral("Start"));
        Effect->DoRipple(RippleFrq);
    }
}

void GRP::Slider1_Change()
{
    // Only stores the value; running waves keep their old frequency until stopped and started
    // again. Example: value 7 gives 0.7.
    RippleFrq = float(Slider1->value()) / 10;
}

void GRP::cmdclose_Click()
{
    if (!beginClosing(this))
        return;
    // The waves are stopped before the window rolls up and is unloaded.
    if (Effect->IsPlay() == QLatin1String("False"))
        Effect->DoRipple(RippleFrq);
    RollWindow(this, 25);
    UnloadGRP();
}

GRP *relaxWindow()
{
    return g_grp.get();
}

void ShowGRP()
{
    g_grp.show();
    // Lets the new window paint before the caller goes on.
    DoEvents();
}

void UnloadGRP()
{
    g_grp.unload();
}
