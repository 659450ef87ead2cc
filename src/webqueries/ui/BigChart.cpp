/*
 * Builds and runs the chart query dialog: lists for chart style, indicators, comparison and
 * sampling, a vertical slider that picks the time period, and Query, Save, Reset and Cancel
 * buttons. The constructor creates and wires the widgets and ends in Form_Load, which fills the
 * lists and restores the stored "ChartOpt" options, or the defaults when none are stored. The
 * slider position goes through takePeriod, which sets TimePeriod and the drag tip and refills the
 * sampling list with minute or daily entries. ChartUrl reads that period with the lists' shown
 * texts. Any change enables Save, and a successful store disables it; the one instance lives in
 * g_bigChart, reached through the free functions at the end.
 */
#include "webqueries/ui/BigChart.h"

#include "core/Connection.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/ui/ClosingGuard.h"
#include "platform/Sleep.h"
#include "platform/ui/CloseBox.h"
#include "webqueries/ui/OwnedWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>

#include <climits>

namespace {

// The single window that chartQueryWindow, ShowBigChartWindow and UnloadBigChart all reach.
OwnedWindow<BigChart> g_bigChart;

void fill(QComboBox *box, const ChartList &list)
{
    box->clear();
    for (const ChartChoice &c : list)
        box->addItem(c.text);
    // A filled list starts with no entry chosen, so its current text is empty until a restore or
    // reset picks one.
    box->setCurrentIndex(-1);
}

} // namespace

BigChart::BigChart(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("BigChart"));
    setWindowTitle(QString());

    lbl1 = new QLabel(QStringLiteral("Chart Explorer"), this);
    QFont heading(QStringLiteral("Times New Roman"));
    heading.setPointSize(14);
    heading.setBold(true);
    lbl1->setFont(heading);

    const auto list = [this](const char *name) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        // Fires for index changes made by code as well as by the user, so filling and restoring
        // the lists enables Save too.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { cmdSave->setEnabled(true); });
        return box;
    };
    // Made before the lists, since their handlers reach cmdSave when they fire.
    cmdSave = new QPushButton(QStringLiteral("&Save Option"), this);
    cboIndex = list("cboIndex");
    cboDisp = list("cboDisp");
    cboBack = list("cboBack");
    cboSize = list("cboSize");
    cboUp = list("cboUp");
    cboLow = list("cboLow");
    cboMove = list("cboMove");
    cboMove->setEditable(true);
    // A typed text is sent as it stands and never becomes an entry of the
    // list (whose index the saved options keep).
    cboMove->setInsertPolicy(QComboBox::NoInsert);
    cboFrq = list("cboFrq");
    txtSbl = new QLineEdit(this);
    txtMaval = new QLineEdit(QStringLiteral("9"), this);
    // The filter lets a focus entering either box enable Save.
    for (QLineEdit *box : {txtSbl, txtMaval})
        box->installEventFilter(this);

    auto *compare = new QGroupBox(QStringLiteral("CompareTo"), this);
    auto *compareForm = new QFormLayout(compare);
    compareForm->addRow(QStringLiteral("Index:"), cboIndex);
    compareForm->addRow(QStringLiteral("Symbol:"), txtSbl);
    auto *style = new QGroupBox(QStringLiteral("ChartStyle"), this);
    auto *styleForm = new QFormLayout(style);
    styleForm->addRow(QStringLiteral("Price Display:"), cboDisp);
    styleForm->addRow(QStringLiteral("Chart Background:"), cboBack);
    styleForm->addRow(QStringLiteral("Chart Size:"), cboSize);
    auto *indicators = new QGroupBox(QStringLiteral("Indicators"), this);
    auto *indicatorForm = new QFormLayout(indicators);
    indicatorForm->addRow(QStringLiteral("Upper Indicators:"), cboUp);
    indicatorForm->addRow(QStringLiteral("Lower Indicators:"), cboLow);
    indicatorForm->addRow(QStringLiteral("Moving Averages:"), cboMove);
    indicatorForm->addRow(QStringLiteral("Value:"), txtMaval);
    auto *frequency = new QFormLayout;
    frequency->addRow(QStringLiteral("Frequency:"), cboFrq);

    Slider1 = new QSlider(Qt::Vertical, this);
    // Fifteen positions; takePeriod ignores any position beyond the period table.
    Slider1->setRange(0, 14);
    Slider1->setInvertedAppearance(true); // position 0 at the top
    Slider1->setInvertedControls(true);
    Slider1->setPageStep(1);
    Slider1->setTickPosition(QSlider::TicksRight);
    Slider1->setToolTip(QStringLiteral("Select Time Period"));
    auto *times = new QVBoxLayout;
    times->setSpacing(0);
    for (const ChartPeriod &p : chartPeriods()) {
        auto *l = new QLabel(p.label, this);
        // Named lblTime0, lblTime1 and so on in table order, so an index into lblTime is also a
        // slider position, which showDragTip relies on.
        l->setObjectName(QStringLiteral("lblTime%1").arg(lblTime.size()));
        times->addWidget(l);
        lblTime << l;
    }
    auto *period = new QHBoxLayout;
    period->addWidget(Slider1);
    period->addLayout(times);

    cmdQuery = new QPushButton(QStringLiteral("&Query"), this);
    cmdQuery->setToolTip(QStringLiteral("Qlick To Generate Graph"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setToolTip(QStringLiteral("Close Window"));
    cmdReset = new QPushButton(QStringLiteral("&Reset"), this);

    auto *left = new QVBoxLayout;
    left->addWidget(compare);
    left->addWidget(style);
    left->addWidget(indicators);
    left->addLayout(frequency);
    auto *middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(period);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdQuery, cmdSave, cmdReset}) {
        // Each of these buttons is made 8 pixels wider than its size hint.
        b->setMinimumWidth(b->sizeHint().width() + 8);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto *all = new QVBoxLayout(this);
    all->addWidget(lbl1);
    all->addLayout(middle);
    all->addLayout(buttons);

    // A length that is no number goes back to 9 at once.
    connect(txtMaval, &QLineEdit::textChanged, this, [this](const QString &text) {
        // "12" stays, while "abc" or a cleared box turns into "9" at once; the "9" written here
        // passes the check when the signal comes again.
        bool ok = false;
        text.trimmed().toDouble(&ok);
        if (!ok)
            txtMaval->setText(QStringLiteral("9"));
    });
    // Moves by the user only: a position set from code runs nothing.
    connect(Slider1, &QSlider::actionTriggered, this, [this] {
        // The signal comes before the slider's value takes the move, so the call is queued to run
        // once the value has changed.
        QMetaObject::invokeMethod(this, [this] { Slider1_Moved(); }, Qt::QueuedConnection);
    });
    // While the thumb is dragged, the name of its position shows beside it.
    connect(Slider1, &QSlider::sliderMoved, this, [this] {
        // Every step of a drag reruns takePeriod, refilling the sampling list and choosing its
        // first entry again.
        Slider1_Moved();
        showDragTip();
    });
    connect(Slider1, &QSlider::sliderReleased, this, [] { QToolTip::hideText(); });
    Slider1->installEventFilter(this);
    connect(cmdQuery, &QPushButton::clicked, this, &BigChart::cmdQuery_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &BigChart::cmdCancel_Click);
    // The close box unloads the window at once, without the roll-up.
    onCloseBox(this, [] { UnloadBigChart(); });
    connect(cmdSave, &QPushButton::clicked, this, &BigChart::cmdSave_Click);
    connect(cmdReset, &QPushButton::clicked, this, &BigChart::cmdReset_Click);

    // Comes last so the lists, slider and connections all exist when the options are restored.
    Form_Load();
}

void BigChart::Form_Load()
{
    FillChartCombos();
    // The fill and restore have just enabled Save through the list handlers; a freshly loaded
    // window has nothing new to save.
    cmdSave->setEnabled(false);
}

void BigChart::FillChartCombos()
{
    fill(cboDisp, priceDisplays());
    fill(cboBack, backgrounds());
    fill(cboSize, chartSizes());
    fill(cboLow, lowerIndicators());
    fill(cboMove, movingAverages());
    fill(cboUp, upperIndicators());
    fill(cboIndex, compareIndexes());
    FillFrequencies(true);
    LoadChartOptions();
}

void BigChart::FillFrequencies(bool Intraday)
{
    // The refilled list has no choice; each caller picks an index afterwards.
    fill(cboFrq, Intraday ? minuteFrequencies() : dailyFrequencies());
}

void BigChart::takePeriod(int position)
{
    // A position outside the table changes nothing, the sampling list included.
    if (position < 0 || position >= chartPeriods().size())
        return;
    TimePeriod = short(position);
    DragTip = chartPeriods()[position].tip;
    FillFrequencies(chartPeriods()[position].intraday);
}

void BigChart::showDragTip()
{
    // QList::value gives null past the end, so a position without a label shows no tip.
    const QLabel *beside = lblTime.value(Slider1->sliderPosition());
    if (beside && Slider1->isSliderDown())
        QToolTip::showText(beside->mapToGlobal(QPoint(beside->width(), 0)), DragTip, Slider1);
}

void BigChart::Slider1_Moved()
{
    // Where the thumb is: while it is dragged, the value follows it only
    // after the move is reported.
    takePeriod(Slider1->sliderPosition());
    // The first sampling entry of the list takePeriod just filled.
    cboFrq->setCurrentIndex(0);
    cmdSave->setEnabled(true);
}

void BigChart::LoadChartOptions()
{
    const QString stored = QuerySetting(QStringLiteral("ChartOpt")).toString();
    if (stored.isEmpty()) {
        ResetChartOptions();
        return;
    }
    const QList<int> f = parseChartOpt(stored).values;
    // Fields count from 1, and a position past the stored list gives INT_MIN, which leaves its
    // control as it is: with nine fields stored, the slider stays put.
    const auto field = [&f](int k) { return k <= f.size() ? f[k - 1] : INT_MIN; };
    // Field order: 1 background, 2 price display, 3 sampling (restored last, below), 4 compare
    // index, 5 lower, 6 moving average, 7 size, 8 upper; 9 is the length and 10 the slider.
    QComboBox *lists[] = {cboBack, cboDisp, nullptr, cboIndex, cboLow, cboMove, cboSize, cboUp};
    for (int k = 1; k <= 8; ++k)
        if (lists[k - 1] && field(k) != INT_MIN)
            lists[k - 1]->setCurrentIndex(field(k) < lists[k - 1]->count() ? field(k) : -1);
    if (field(9) != INT_MIN)
        txtMaval->setText(QString::number(field(9)));
    // What the window shows is what the query sends: the restored period
    // takes its own sampling list before the saved sampling is chosen.
    if (field(10) != INT_MIN) {
        // QSlider clamps to 0..14, so a stored 20 becomes 14, and takePeriod is handed the clamped
        // value.
        Slider1->setValue(field(10));
        takePeriod(Slider1->value());
    }
    if (field(3) != INT_MIN)
        cboFrq->setCurrentIndex(field(3) < cboFrq->count() ? field(3) : -1);
}

void BigChart::ResetChartOptions()
{
    cboDisp->setCurrentIndex(2);
    cboBack->setCurrentIndex(0);
    cboSize->setCurrentIndex(1);
    cboLow->setCurrentIndex(0);
    cboMove->setCurrentIndex(0);
    cboUp->setCurrentIndex(0);
    // setValue from code triggers no action, so the period and its sampling list are taken
    // directly.
    Slider1->setValue(0);
    takePeriod(0);
    cboFrq->setCurrentIndex(0);
    cboIndex->setCurrentIndex(3);
    txtMaval->setText(QStringLiteral("9"));
}

QString BigChart::ChartUrl() const
{
    ChartQuery q;
    q.symbol = CurSymbol;
    // A period outside the table yields a default-built entry, and so an empty time.
    q.time = chartPeriods().value(TimePeriod).time;
    // Picks the list the same way takePeriod filled it, so the shown text is looked up among the
    // codes it came from.
    const ChartList &frequencies = chartPeriods().value(TimePeriod).intraday ? minuteFrequencies() : dailyFrequencies();
    q.freq = chartCode(frequencies, cboFrq->currentText(), QString());
    q.compidx = chartCode(compareIndexes(), cboIndex->currentText(), QString());
    q.comp = txtSbl->text();
    q.uf = chartCode(upperIndicators(), cboUp->currentText(), QStringLiteral("0"));
    q.lf = chartCode(lowerIndicators(), cboLow->currentText(), QStringLiteral("0"));
    q.ma = chartCode(movingAverages(), cboMove->currentText(), QStringLiteral("0"));
    q.maval = chartWholeNumber(txtMaval->text());
    q.type = chartCode(priceDisplays(), cboDisp->currentText(), QStringLiteral("0"));
    q.style = chartCode(backgrounds(), cboBack->currentText(), QStringLiteral("0"));
    q.size = chartCode(chartSizes(), cboSize->currentText(), QStringLiteral("0"));
    return chartUrl(q);
}

void BigChart::BuildChartUrl()
{
    OpenUrl(ChartUrl());
    // Pending events run after the page is asked for.
    DoEvents();
}

void BigChart::cmdQuery_Click()
{
    // The page opens while pending events run: the window is closing already.
    ClosingAttempt closing(this);
    // When no close attempt begins, no page is opened either.
    if (!closing)
        return;
    BuildChartUrl();
    closing.finish(25, UnloadBigChart);
}

void BigChart::cmdCancel_Click()
{
    if (ClosingAttempt closing(this); closing)
        closing.finish(25, UnloadBigChart);
}

void BigChart::cmdSave_Click()
{
    ChartOptions o;
    o.back = cboBack->currentIndex();
    o.disp = cboDisp->currentIndex();
    // Indexes are stored, not texts; a list with no choice stores -1.
    o.frq = cboFrq->currentIndex();
    o.index = cboIndex->currentIndex();
    o.low = cboLow->currentIndex();
    // A typed text that names no entry is no entry: none is kept.
    o.move = cboMove->findText(cboMove->currentText());
    o.size = cboSize->currentIndex();
    o.up = cboUp->currentIndex();
    o.maval = txtMaval->text();
    // The slider's settled value is stored, not a thumb position still being dragged.
    o.slider = Slider1->value();
    // Not stored: said, and Save stays ready for another try.
    if (StoreSettings({{QStringLiteral("ChartOpt"), composeChartOpt(o)}}))
        cmdSave->setEnabled(false);
}

void BigChart::cmdReset_Click()
{
    ResetChartOptions();
    // Reset values are not stored until Save is pressed, so Save becomes ready.
    cmdSave->setEnabled(true);
}

bool BigChart::eventFilter(QObject *watched, QEvent *event)
{
    // Entering either text box enables Save even if nothing is then typed.
    if (event->type() == QEvent::FocusIn && (watched == txtSbl || watched == txtMaval))
        cmdSave->setEnabled(true);
    // A pause in the drag keeps the position's name, not the slider's tip.
    if (event->type() == QEvent::ToolTip && watched == Slider1 && Slider1->isSliderDown()) {
        showDragTip();
        // Returning true keeps the slider's own tooltip from showing.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

BigChart *chartQueryWindow()
{
    return g_bigChart.get();
}

void ShowBigChartWindow()
{
    // Shows the one window held by g_bigChart.
    g_bigChart.show();
}

void UnloadBigChart()
{
    // Unloads the window held by g_bigChart; a later ShowBigChartWindow shows it again.
    g_bigChart.unload();
}
