#include "workbench/conditions/page_table.h"

#include "common/database.h"
#include "workbench/conditions/page_values.h"
#include "workbench/conditions/pair_pages.h"
#include "workbench/conditions/pattern_pages.h"
#include "workbench/conditions/position_page.h"
#include "workbench/conditions/previous_draw_pages.h"
#include "workbench/conditions/span_pages.h"
#include "workbench/conditions/sum_pages.h"

namespace {

const QColor kOrange(255, 128, 0);  // the pages that count over the ticked positions

struct PageDesign {
    QString button;
    int index;  // -1 for a single button
    QString caption, header;
    int check1, combo1, screenRow;
    QString column;
    BoxArray boxes;
    QString high, count;  // design texts of the high and count boxes
    bool keyFilter;
    StoredFields fields;
    QString exporter;
};

ConditionPage make(const PageDesign& d) {
    return ConditionPage{d.button,
                         d.index,
                         d.caption,
                         d.header,
                         d.check1,
                         d.combo1,
                         d.screenRow,
                         d.column,
                         d.column,
                         d.boxes,
                         QStringLiteral("0"),
                         d.high,
                         d.count,
                         d.keyFilter,
                         d.fields,
                         d.exporter,
                         QColor()};
}

// A page with its own array of four boxes: 0 low, 1 high, 2 count, 3 list.
ConditionPage single(const QString& button, const QString& caption, const QString& header,
                     int check1, int combo1, int screenRow, const QString& column,
                     const QString& boxes, const QString& high, const QString& count,
                     bool keyFilter, const StoredFields& fields, const QString& exporter) {
    return make({button,
                 -1,
                 caption,
                 header,
                 check1,
                 combo1,
                 screenRow,
                 column,
                 {boxes, 0, 1, 2, 3},
                 high,
                 count,
                 keyFilter,
                 fields,
                 exporter});
}

// Member i of a page family sharing one box array: range items 2i and 2i + 1, the list and
// count items at their family's offsets; every member takes only the filtered keys.
ConditionPage member(const QString& button, int i, const QString& caption, const QString& header,
                     int check1, int combo1, int screenRow, const QString& column,
                     const QString& boxes, int listBase, int countBase, const QString& count,
                     const StoredFields& fields, const QString& exporter) {
    return make({button,
                 i,
                 caption,
                 header,
                 check1,
                 combo1,
                 screenRow,
                 column,
                 {boxes, 2 * i, 2 * i + 1, countBase + i, listBase + i},
                 QStringLiteral("9"),
                 count,
                 true,
                 fields,
                 exporter});
}

std::vector<ConditionPage> buildPages() {
    const QString n9 = QStringLiteral("9"), n99 = QStringLiteral("99"), k3 = QStringLiteral("3");
    std::vector<ConditionPage> pages;
    auto add = [&pages](ConditionPage page) -> ConditionPage& {
        pages.push_back(std::move(page));
        return pages.back();
    };

    ConditionPage& sum = add(single("OptSh", "各位数和", "各位数和", 0, 0, 0, "Sumnum", "txtSh",
                                    n99, "15", true, {"Sh", "sh_1", "sh_2"}, "ExportShColumn"));
    sum.designColour = kOrange;
    sum.value = computeDigitSum;
    ConditionPage& unit =
        add(single("OptShgw", "各位和个位", "各位和个位", 30, 31, 1, "Sumgwnum", "txtShgw", n99, k3,
                   false, {"Shgw", "shgw_1", "shgw_2"}, "ExportShgwColumn"));
    unit.designColour = kOrange;
    unit.value = computeSumUnitDigit;
    add(single("OptDs", "大数个数", "大数个数", 1, 1, 2, "Bignum", "txtDS", n9, k3, true,
               {"DS", "ds_1", "ds_2"}, "ExportDsColumn"))
        .value = computeBigCount;
    add(single("OptJs", "奇数个数", "奇数个数", 2, 2, 3, "Jnum", "txtJs", n9, k3, true,
               {"Js", "js_1", "js_2"}, "ExportJsColumn"))
        .value = computeOddCount;
    add(single("OptLt", "连同号个数", "连同号个数", 3, 3, 4, "Seqnum", "txtLt", n9, k3, true,
               {"Lt", "lth_1", "lth_2"}, "ExportLtColumn"))
        .value = computeEqualPairs;
    add(single("OptLs", "连顺号个数", "连顺号个数", 4, 4, 5, "Arrnum", "txtLs", n9, k3, true,
               {"Ls", "lsh_1", "lsh_2"}, "ExportLsColumn"))
        .value = computeAscendingPairs;
    add(single("OptNs", "逆顺号个数", "逆顺号个数", 5, 5, 6, "Farrnum", "txtNs", n9, k3, true,
               {"Ns", "nsh_1", "nsh_2"}, "ExportNsColumn"))
        .value = computeDescendingPairs;
    for (int i = 0; i < 3; ++i) {
        const QString p = QString::number(i + 1);
        ConditionPage& page =
            add(member("OptW", i, "第" + p + "位", QString(), 6 + i, 6 + i, 7 + i, "fig" + p,
                       "txtW", 14, 21, k3, {"w" + p, p + "z_1", p + "z_2"}, QString()));
        page.testedColumn = "fig" + p;
        page.listTest = ListTest::Substring;
        page.refresh = GridRefresh::WithoutParameter;
        page.check2Odd = 4 + 2 * i;
        page.value = computePositionParity;
        page.extra = positionParityConditions;
    }
    const char* sumCaptions[] = {"奇数和", "偶数和", "大数和", "小数和", "遗漏和"};
    const char* sumHeaders[] = {"奇数之和", "偶数之和", "大数之和", "小数之和", "遗漏数和"};
    const char* sumColumns[] = {"ZnumJ", "ZnumO", "ZnumD", "ZnumX", "ZnumY"};
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i);
        ConditionPage& classSum = add(member(
            "Opt5c", i, sumCaptions[i], sumHeaders[i], 13 + i, 13 + i, 10 + i, sumColumns[i],
            "txt5c", 10, 15, "8", {"5c" + n, "5v" + n + "_1", "5v" + n + "_2"}, "Export5cColumn"));
        classSum.designColour = kOrange;
        classSum.value = i < 4 ? computeClassSum : computeOmissionSum;
    }
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i);
        add(member("Opt3c", i, "除3余" + n + "个数", "除3余" + n, 18 + i, i < 2 ? 18 + i : 21,
                   15 + i, "Div3" + n, "txt3c", 6, 9, k3,
                   {"3c" + n, "3v" + n + "_1", "3v" + n + "_2"}, "Export3cColumn"))
            .value = computeRemainder3Count;
    }
    add(single("OptSzgs", "数字个数", "数字个数", 21, 22, 18, "Casenum", "txtSzgs", n9, k3, true,
               {"Szgs", "szg_1", "szg_2"}, "ExportSzgsColumn"))
        .value = computeDistinctDigits;
    add(single("OptAcz", "复杂度AC值", "数字复杂度", 22, 23, 19, "Cpxnum", "txtAcz", n99, "5", true,
               {"Acz", "fzd_1", "fzd_2"}, "ExportAczColumn"))
        .value = computeAcValue;
    add(single("OptCsq", "重上期个数", "重上期个数", 23, 24, 20, "Equlnum", "txtCsq", n9, k3, false,
               {"Csq", "csq_1", "csq_2"}, "ExportCsqColumn"))
        .value = computeRepeatCount;
    add(single("OptThs", "同号个数", "同号个数", 24, 25, 21, "Thsnum", "txtThs", n9, k3, false,
               {"Ths", "Ths_1", "Ths_2"}, "ExportThsColumn"))
        .value = computeRepeatedDigits;
    // The range fill names the span column in lower case; the database matches either.
    ConditionPage& span =
        add(single("OptZf", "振幅极差", "振幅极差", 25, 26, 22, "intZfnum", "txtZf", n9, k3, false,
                   {"zf", "zf_1", "zf_2"}, "ExportZfColumn"));
    span.rangeColumn = QStringLiteral("intzfnum");
    span.value = computeSpan;
    add(single("OptJot", "奇偶同上期", "奇偶重上期", 26, 27, 24, "CnumJo", "txtCjo", n9, k3, false,
               {"Joc", "Joc_1", "Joc_2"}, "ExportJotColumn"))
        .value = computeSameParity;
    add(single("OptDxt", "大小同上期", "大小重上期", 27, 28, 25, "CnumDx", "txtCdx", n9, k3, false,
               {"Dxc", "Dxc_1", "Dxc_2"}, "ExportDxtColumn"))
        .value = computeSameBigSmall;
    add(single("OptSjt", "升降同上期", "升降重上期", 28, 29, 26, "CnumSj", "txtCsj", n9, k3, false,
               {"Sjc", "Sjc_1", "Sjc_2"}, "ExportSjtColumn"))
        .value = computeSameRiseFall;
    add(single("OptYlZf", "遗漏振幅", "遗漏振幅", 29, 30, 23, "YlZfnum", "txtYlZf", n9, k3, false,
               {"ylc", "ylc_1", "ylc_2"}, "ExportYlZfColumn"))
        .value = computeOmissionSpan;
    for (ConditionPage& page : pages)
        if (page.value) page.compute = storePageValue;
    return pages;
}

}  // namespace

void storeValue(Database& db, const QString& tableSql, const PageValue& value) {
    db.prepare(QStringLiteral("UPDATE %1 SET [canshu] = %2").arg(tableSql, value.sql))
        .run(value.params);
}

void storePageValue(Database& db, const QString& tableSql, const ConditionPage& page,
                    const PageInputs& in) {
    if (const std::optional<PageValue> value = page.value(db, page, in))
        storeValue(db, tableSql, *value);
}

QString ConditionPage::buttonName() const {
    return buttonIndex < 0 ? button : QStringLiteral("%1(%2)").arg(button).arg(buttonIndex);
}

QString ConditionPage::boxName(int item) const {
    return QStringLiteral("%1(%2)").arg(boxes.name).arg(item);
}

const std::vector<ConditionPage>& conditionPages() {
    static const std::vector<ConditionPage> pages = buildPages();
    return pages;
}

const ConditionPage* findPage(const QString& button, int buttonIndex) {
    for (const ConditionPage& page : conditionPages())
        if (page.button == button && page.buttonIndex == buttonIndex) return &page;
    return nullptr;
}

const ConditionPage* pageOfCheck1(int index) {
    for (const ConditionPage& page : conditionPages())
        if (page.check1 == index) return &page;
    return nullptr;
}

const ConditionPage* pageOfCombo1(int index) {
    for (const ConditionPage& page : conditionPages())
        if (page.combo1 == index) return &page;
    return nullptr;
}

std::vector<int> check1Indexes() {
    std::vector<int> indexes;
    for (int i = 0; i <= 30; ++i)
        if (i < 9 || i > 12) indexes.push_back(i);
    return indexes;
}
