// The main window's menu bar: every item a QAction named as the program names it, in the
// designed order, each connected to its handler.
#include <QMenu>
#include <QMenuBar>

#include "app/main_window/frmmain.h"

namespace {

using Handler = void (Frmmain::*)();
using IndexedHandler = void (Frmmain::*)(int16_t);

// One menu entry as data: addItems turns it into an action and wires the handler to it. Handlers
// that need an item index do not fit here and go through DownloadSite.
struct Item {
    const char* name;  // null for a separator
    const char* caption;
    Handler handler;
};
// Only the null name marks a separator, so addItems never reads the caption or handler of such an
// entry.
const Item kSeparator{nullptr, nullptr, nullptr};

// The sibling products listed under each download site, item index 0..5.
const char* const kSiblingProducts[6] = {
    "Mirenza.Ostavi乐透彩票助理(&1)",  "Mirenza.Pelgrum五星彩票助理(&2)",
    "Mirenza.Quorble数字彩票助理(&3)", "Mirenza.Ravisk四花彩票助理(&4)",
    "Mirenza.Sennic六合彩票助理(&5)",  "Mirenza.Tabrow双色球彩票助理(&6)"};

// One download submenu: its items share a name, told apart by index, and a handler that receives
// that index.
struct DownloadSite {
    const char* caption;
    const char* itemName;
    IndexedHandler handler;
};
// Each handler passes its own fixed site number to openProductPage, 1 to 3 in this order. Moving a
// row would therefore change the submenu's number but not the pages its items open.
const DownloadSite kDownloadSites[3] = {
    {"下载站点一(&1)", "mnuBszT", &Frmmain::mnuBszT_Click},
    {"下载站点二(&2)", "mnuBszD", &Frmmain::mnuBszD_Click},
    {"下载站点三(&3)", "mnuBsz", &Frmmain::mnuBsz_Click},
};

// Adds a submenu to the menu bar or to another menu and returns it for filling. parentMenu must be
// one of these two: whatever is not a QMenuBar is cast to QMenu unchecked.
QMenu* addMenu(QWidget* parentMenu, const char* name, const char* caption) {
    QMenu* menu = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(parentMenu))
        menu = bar->addMenu(QString::fromUtf8(caption));
    else
        menu = static_cast<QMenu*>(parentMenu)->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromUtf8(name));
    // The menu and the action that represents it in its parent are separate objects, so both take
    // the name and a lookup by either type can find it.
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    return menu;
}

// Appends the items after whatever the menu already holds, so the order of calls is the order on
// screen. The strings are converted to QString here, and the list itself need not outlive the
// call.
void addItems(Frmmain* window, QMenu* menu, std::initializer_list<Item> items) {
    for (const Item& item : items) {
        if (!item.name) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromUtf8(item.name));
        QObject::connect(action, &QAction::triggered, window, item.handler);
    }
}

}  // namespace

// Fills the menu bar from top to bottom. Run it once, as a second run would append everything
// again, and before wireHistoryEditing, which finds the meuHelp action by name and silently sets
// no F1 shortcut when it is absent. The object names are thus part of the behaviour, not mere
// labels.
void Frmmain::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* select = addMenu(bar, "mnuSelect", "选号管理(&T)");
    addItems(this, select,
             {{"mnuCall", "调用历史选号号码(&C)", &Frmmain::mnuCall_Click},
              {"mnuSave", "保存该次选号号码(&S)", &Frmmain::mnuSave_Click},
              {"mnuCallAdd", "添加历史选号号码(&A)", &Frmmain::mnuCallAdd_Click},
              kSeparator,
              {"mnuYHigh", "选择遗漏高次号码(&I)", &Frmmain::mnuYHigh_Click},
              {"mnuYLow", "选择遗漏低次号码(&W)", &Frmmain::mnuYLow_Click},
              kSeparator});
    addItems(this, addMenu(select, "mnuHihg", "选择多个高频号码(&H)"),
             {{"Gaoge", "各位高频号码选择(&A)", &Frmmain::Gaoge_Click},
              {"Gao1", " 1位高频号码选择(&O)", &Frmmain::Gao1_Click},
              {"Gao2", " 2位高频号码选择(&W)", &Frmmain::Gao2_Click},
              {"Gao3", " 3位高频号码选择(&T)", &Frmmain::Gao3_Click}});
    addItems(this, addMenu(select, "mnuLow", "选择多个低频号码(&L)"),
             {{"Dige", "各位低频号码选择(&A)", &Frmmain::Dige_Click},
              {"Di1", " 1位低频号码选择(&O)", &Frmmain::Di1_Click},
              {"Di2", " 2位低频号码选择(&W)", &Frmmain::Di2_Click},
              {"Di3", " 3位低频号码选择(&T)", &Frmmain::Di3_Click}});
    // Added in a second call because the two submenus above have to come between the first items
    // and this one.
    addItems(this, select,
             {kSeparator, {"mnusltmoban", "选号模板设置功能(&M)", &Frmmain::mnusltmoban_Click}});

    addItems(this, addMenu(bar, "meuWid", "功能窗口(&D)"),
             {{"mnuSy", "历史分析(&S)", &Frmmain::mnuSy_Click},
              kSeparator,
              {"mnuYk", "盈亏报告(&Y)", &Frmmain::mnuYk_Click},
              kSeparator,
              {"mnuSuplst", "超级组合排列(&T)", &Frmmain::mnuSuplst_Click},
              kSeparator,
              {"mnuzhInq", "超级排列中奖查询(&I)", &Frmmain::mnuzhInq_Click},
              {"mnuMbInq", "组号模板中奖查询(&M)", &Frmmain::mnuMbInq_Click},
              kSeparator,
              {"mnuCallfd", "调用上次超级排列", &Frmmain::mnuCallfd_Click},
              kSeparator,
              {"mnuCallZhmb", "调用组号模板功能", &Frmmain::mnuCallZhmb_Click},
              kSeparator,
              {"mnuRdtxt", "读取组号文本过滤(&E)", &Frmmain::mnuRdtxt_Click},
              {"mnuCatxt", "调用已读文本过滤(&A)", &Frmmain::mnuCatxt_Click}});

    // Deleting the last draw from here takes the same path as the CmdDellst button, since
    // mnuDelast_Click calls that button's handler.
    addItems(this, addMenu(bar, "mnuHolmag", "历史管理(&H)"),
             {{"mnuNew", "历史号码文本下载更新(&N)", &Frmmain::mnuNew_Click},
              {"mnuNewol", "历史号码网上在线更新(&L)", &Frmmain::mnuNewol_Click},
              kSeparator,
              {"mnuLsApp", "手工追加最新历史号码(&A)", &Frmmain::mnuLsApp_Click},
              {"mnuRed", "整体读取历史号码文本(&R)", &Frmmain::mnuRed_Click},
              {"mnuRead", "追加读取历史号码文本(&D)", &Frmmain::mnuRead_Click},
              {"mnuEdit", "选择修改历史号码文本(&E)", &Frmmain::mnuEdit_Click},
              kSeparator,
              {"mnuDelast", "删除上次历史号码(&D)", &Frmmain::mnuDelast_Click},
              {"meuCln", "清空历史号码列表(&C)", &Frmmain::meuCln_Click}});

    addItems(this, addMenu(bar, "mnuUserset", "用户设置(&S)"),
             {{"mnuName", "用户户名设置(&N)", &Frmmain::mnuName_Click},
              kSeparator,
              {"meuReg", "中奖金额设置(&P)", &Frmmain::meuReg_Click},
              kSeparator,
              {"mnuPtset", "打印格式设置(&R)", &Frmmain::mnuPtset_Click}});

    QMenu* tools = addMenu(bar, "mnuBoun", "附赠工具(&B)");
    addItems(this, tools, {{"mnuYsfx", "运势分析(&P)", &Frmmain::mnuYsfx_Click}, kSeparator});
    QMenu* series = addMenu(tools, "mnuSerpdt", "系列产品(&S)");
    for (int site = 0; site < 3; ++site) {
        const DownloadSite& design = kDownloadSites[site];
        QMenu* down = addMenu(series, "mnuDown", design.caption);
        // addMenu gave all three submenus the same name; menu and action are both renamed with the
        // site number, counted from 1, so that each can be told apart.
        down->setObjectName(indexedName(QStringLiteral("mnuDown"), site + 1));
        down->menuAction()->setObjectName(down->objectName());
        for (int i = 0; i < 6; ++i) {
            QAction* action = down->addAction(QString::fromUtf8(kSiblingProducts[i]));
            action->setObjectName(indexedName(QString::fromUtf8(design.itemName), i));
            // The index and handler are captured by value, because i changes with the loop while
            // the click comes much later. For site 1 and i 2 the click calls mnuBszD_Click(2),
            // which opens the page for site 2, index 2: sites count from 1 there, products from 0.
            connect(action, &QAction::triggered, this,
                    [this, handler = design.handler, i] { (this->*handler)(int16_t(i)); });
        }
    }

    addItems(this, addMenu(bar, "meuHlp", "帮助说明(&H)"),
             {{"meuHelp", "帮助文档(&H)", &Frmmain::meuHelp_Click},
              {"meuDtl", "使用说明(&T)", &Frmmain::meuDtl_Click},
              {"meuAbt", "关于软件(&B)", &Frmmain::meuAbt_Click},
              kSeparator,
              {"mnuCont", "联系作者(&C)", &Frmmain::mnuCont_Click},
              {"mnuMsg", "给我留言(&L)", &Frmmain::mnuMsg_Click},
              {"mnuPage", "软件服务网站(&P)", &Frmmain::mnuPage_Click},
              {"mnuDmodn", "演示教程下载(&D)", &Frmmain::mnuDmodn_Click}});

    // These lookups must follow the building above and match its names exactly, or the pointers
    // come back null. The menus keep ownership of the actions.
    mnuSuplst_ = findChild<QAction*>(QStringLiteral("mnuSuplst"));
    mnuSy_ = findChild<QAction*>(QStringLiteral("mnuSy"));
    mnuDelast_ = findChild<QAction*>(QStringLiteral("mnuDelast"));
}
