// The window layout: top panel, left tool bar, and right of it the drawing
// surface with its scroll bars beside the results list (split) and the status
// bar under both.
#include "main_form.h"

#include "color_swatch.h"
#include "number_spin.h"
#include "paint_box.h"

#include "document/setting_limits.h"
#include "editor/view_navigation.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The results list starts this wide; neither it nor the surface can be
// squeezed below their least sizes.
constexpr int kResultsListWidth = 280;
// kLeastList is applied in two places: as the list's minimum width and as the floor in
// SetResultsListWidth. A requested width of 50 therefore becomes 80 there too.
constexpr int kLeastList = 80;
// Used for both the width and the height of ScrollBox1, so the surface keeps at least a 100 by 100
// area however the splitter is dragged.
constexpr int kLeastSurface = 100;

// Scroll bars whose wheel turns reach the window's own wheel rule instead.
class TScrollBar final : public QScrollBar {
public:
    // The range is symmetric about zero and the value starts at 0, so the thumb sits in the middle
    // and can move either way from the starting view. The small and large steps come from the
    // shared scroll constants rather than from this class.
    TScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
        setRange(-kLeastScroll, kLeastScroll);
        setSingleStep(kScrollSmallStep);
        setPageStep(kScrollLargeStep);
        setValue(0);
    }

protected:
    // Ignoring the event lets Qt pass the wheel turn on to the parent widgets. The bar itself
    // never moves on a wheel turn; whatever handles the wheel further up decides what scrolls.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// The icon is looked up by name in the resources, so "pointer" loads ":/icons/pointer.svg". The 31
// pixel button holding a 24 pixel icon fits the 33 pixel tool bar exactly: 33 minus its two 1
// pixel margins leaves 31. Every button made here is checkable, which is what lets the exclusive
// group keep one of them down.
QToolButton* ToolButton(QWidget* parent, const char* name, const char* icon, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(31, 31);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

// The object name is the label's own text with a prefix, for example "Label_Zoom:". Two labels
// with the same text would therefore share one name.
QLabel* PanelLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label_") + text);
    return label;
}

} // namespace

// Creates every widget the window's other methods reach through members. The tool buttons are all
// assigned before ToolButtons() is read, and both splitter panes are added before
// SetResultsListWidth sets their sizes.
void TMainForm::BuildLayout() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    // With no margins and no spacing, the top panel, the middle row and the status bar meet edge
    // to edge.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Top panel.
    auto* top = new QWidget(central);
    top->setObjectName(QStringLiteral("Panel1"));
    // The fixed 33 pixel height minus the 1 pixel top and bottom margins leaves exactly the 31
    // pixels of the panel's buttons.
    top->setFixedHeight(33);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(2, 1, 2, 1);
    topRow->setSpacing(6);
    OpenBtn = new QToolButton(top);
    OpenBtn->setObjectName(QStringLiteral("OpenBtn"));
    OpenBtn->setIcon(QIcon(QStringLiteral(":/icons/open.svg")));
    OpenBtn->setIconSize(QSize(24, 24));
    OpenBtn->setFixedSize(31, 31);
    OpenBtn->setAutoRaise(true);
    OpenBtn->setToolTip(QStringLiteral("Bild öffnen"));
    zoomed = new TIntSpinEdit(kZoomMin, kZoomMax, 10, top);
    zoomed->setObjectName(QStringLiteral("zoomed"));
    zoomed->setValue(100);
    zoomed->setFixedWidth(80);
    // The fit action is owned by the window, not the panel. FitBtn shows it through
    // setDefaultAction, so the button takes the action's icon and text, and a click triggers the
    // action.
    AnFensteranpassen1 = new QAction(QIcon(QStringLiteral(":/icons/fit.svg")),
                                     QStringLiteral("An Fenster anpassen"), this);
    AnFensteranpassen1->setObjectName(QStringLiteral("AnFensteranpassen1"));
    FitBtn = new QToolButton(top);
    FitBtn->setObjectName(QStringLiteral("FitBtn"));
    FitBtn->setDefaultAction(AnFensteranpassen1);
    FitBtn->setIconSize(QSize(24, 24));
    FitBtn->setFixedSize(31, 31);
    FitBtn->setAutoRaise(true);
    Shape1 = new TColorSwatch(top);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    ChooseColorBtn = new QPushButton(QStringLiteral("Farbe wählen"), top);
    ChooseColorBtn->setObjectName(QStringLiteral("ChooseColorBtn"));
    FontBtn = new QPushButton(QStringLiteral("Schrift..."), top);
    FontBtn->setObjectName(QStringLiteral("FontBtn"));
    WidthEd = new TFloatSpinEdit(kLineWidthMin, kLineWidthMax, 1, kLengthFieldDecimals, top);
    WidthEd->setObjectName(QStringLiteral("WidthEd"));
    WidthEd->setFixedWidth(70);
    PfeillangEd =
        new TFloatSpinEdit(kArrowLengthMin, kArrowLengthMax, 1, kLengthFieldDecimals, top);
    PfeillangEd->setObjectName(QStringLiteral("PfeillangEd"));
    PfeillangEd->setFixedWidth(80);
    ShowPicCheck = new QCheckBox(QStringLiteral("Zeige Bild"), top);
    ShowPicCheck->setObjectName(QStringLiteral("ShowPicCheck"));
    // Starts checked, so the picture is shown until the user turns it off.
    ShowPicCheck->setChecked(true);

    topRow->addWidget(OpenBtn);
    topRow->addWidget(PanelLabel(top, QStringLiteral("Zoom:")));
    topRow->addWidget(zoomed);
    topRow->addWidget(FitBtn);
    topRow->addWidget(Shape1);
    topRow->addWidget(ChooseColorBtn);
    topRow->addWidget(FontBtn);
    topRow->addWidget(PanelLabel(top, QStringLiteral("Linienbreite:")));
    topRow->addWidget(WidthEd);
    topRow->addWidget(PanelLabel(top, QStringLiteral("Pfeillänge")));
    topRow->addWidget(PfeillangEd);
    topRow->addWidget(ShowPicCheck);
    // The stretch after the last control keeps the whole row packed to the left when the window
    // widens.
    topRow->addStretch(1);
    outer->addWidget(top);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    // Stretch factor 1 gives the middle row all spare height; the top panel and status bar have
    // fixed heights.
    outer->addLayout(middle, 1);

    // Left tool bar of grouped tool buttons; at most one is down, none at start.
    auto* tools = new QWidget(central);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    // As with the top panel, 33 pixels less the 1 pixel margins on each side leaves room for
    // exactly one 31 pixel button.
    tools->setFixedWidth(33);
    auto* column = new QVBoxLayout(tools);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    ZeigerBtn = ToolButton(tools, "ZeigerBtn", "pointer", QStringLiteral("Objekte auswählen"));
    HandBtn = ToolButton(tools, "HandBtn", "hand", QStringLiteral("Ansicht verschieben"));
    DimensionBtn = ToolButton(
        tools, "DimensionBtn", "dimension",
        QStringLiteral("Abstand messen; STRG/ALT Taste für horizontale/vertikale Linie"));
    StreckeBtn = ToolButton(
        tools, "StreckeBtn", "path",
        QStringLiteral("Gesamtstrecke vermessen; STRG/ALT Taste für horizontale/vertikale Linie"));
    PolygonBtn = ToolButton(
        tools, "PolygonBtn", "polygon",
        QStringLiteral("Polygon-Fläche messen; STRG/ALT Taste für horizontale/vertikale Linie"));
    RectBtn =
        ToolButton(tools, "RectBtn", "rect", QStringLiteral("Rechteck Messung; STRG für Quadrat"));
    CircleBtn = ToolButton(tools, "CircleBtn", "circle",
                           QStringLiteral("Ellipse (STRG gedrückt halten für Kreis)"));
    SchraegBtn = ToolButton(
        tools, "SchraegBtn", "inclined",
        QStringLiteral(
            "Geneigte Strecke messen, z.B. Dachschräge messen; Winkel muss bekannt sein"));
    massstabBtn =
        ToolButton(tools, "massstabBtn", "scale", QStringLiteral("Maßstab grafisch ermitteln"));
    TextBtn = ToolButton(tools, "TextBtn", "text", QStringLiteral("Beschriftung hinzufügen"));
    AngleBtn = ToolButton(tools, "AngleBtn", "angle", QStringLiteral("Winkel messen"));
    PerspektiveBtn = ToolButton(tools, "PerspektiveBtn", "plane_scale",
                                QStringLiteral("Maßstab perspektivisch ermitteln: die vier Ecken "
                                               "eines Rechtecks bekannter Größe anklicken"));
    // An exclusive group unchecks the other buttons when one is checked, and clicking the checked
    // button does not uncheck it.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QToolButton* button : ToolButtons()) {
        group->addButton(button);
        column->addWidget(button);
    }
    // The stretch below the buttons keeps them stacked at the top of the bar.
    column->addStretch(1);
    middle->addWidget(tools);

    // Right of the tool bar: the surface with its scroll bars beside the
    // results list, split so the list can be widened, and the status bar
    // under both.
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    middle->addLayout(right, 1);
    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Without collapsing, dragging the handle stops at each pane's minimum size instead of hiding
    // a pane.
    Splitter1->setChildrenCollapsible(false);
    right->addWidget(Splitter1, 1);

    auto* view = new QWidget(Splitter1);
    view->setObjectName(QStringLiteral("ViewPanel"));
    auto* work = new QVBoxLayout(view);
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    auto* upper = new QHBoxLayout;
    upper->setSpacing(0);
    work->addLayout(upper, 1);

    ScrollBox1 = new QWidget(view);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAutoFillBackground(true);
    // The dark background shows wherever the paint box does not cover the scroll box.
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    ScrollBox1->setMinimumSize(kLeastSurface, kLeastSurface);
    auto* boxLayout = new QVBoxLayout(ScrollBox1);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = new TPaintBox(ScrollBox1);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    boxLayout->addWidget(PaintBox1);
    upper->addWidget(ScrollBox1, 1);

    ScrollBar2 = new TScrollBar(Qt::Vertical, view);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
    ScrollBar2->setFixedWidth(17);
    upper->addWidget(ScrollBar2);

    ScrollBar1 = new TScrollBar(Qt::Horizontal, view);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setFixedHeight(17);
    // Added to the outer column rather than to the upper row, so the horizontal bar runs under
    // both the surface and the vertical bar.
    work->addWidget(ScrollBar1);

    ListView1 = new QTreeView(Splitter1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setMinimumWidth(kLeastList);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    // The last column is not stretched, so each column keeps the width set for it, such as the
    // type column that TranslateWindows widens.
    ListView1->header()->setStretchLastSection(false);

    // The list keeps its width when the window is resized; the surface takes
    // the rest.
    Splitter1->addWidget(view);
    Splitter1->addWidget(ListView1);
    // Index 0 is the view pane and index 1 is the list, following the addWidget order above.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // Called only after both panes are in the splitter, since setSizes takes one value per child
    // in that order.
    SetResultsListWidth(kResultsListWidth);

    StatusBar1 = new QStatusBar(central);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(true);
    right->addWidget(StatusBar1);
}

// The requested width is raised to kLeastList if it is smaller: 50 gives sizes {1, 80}, while 280
// gives {1, 280}.
void TMainForm::SetResultsListWidth(int width) {
    // The surface's share only has to be positive: the stretch gives it what
    // the list leaves.
    Splitter1->setSizes({1, std::max(width, kLeastList)});
}
