/*
 * Holds the condition pages as data and finds one by its button, its tick or its period list.
 * buildPages writes the rows and then completes the fields that follow from others; conditionPages
 * runs it on the first call and keeps the result, and the three lookups scan that one table and
 * return pointers into it. A row's value function says what the page computes, while compute says
 * how that value reaches canshu. The Check1 and Combo1 numberings drift apart, so an index of one
 * must not be passed to the lookup of the other.
 */
#include "workbench/conditions/page_table.h"

#include "workbench/conditions/page_values.h"
#include "workbench/conditions/pair_pages.h"
#include "workbench/conditions/pattern_pages.h"
#include "workbench/conditions/position_page.h"
#include "workbench/conditions/previous_draw_pages.h"
#include "workbench/conditions/span_pages.h"
#include "workbench/conditions/sum_pages.h"

namespace {

// Taken by OptSh, OptShgw and the five Opt5c rows; the other rows do not set designColour and so
// keep the default of ConditionPage.
const QColor kOrange(255, 128, 0);  // the pages that count over the ticked positions

// Every page, one row each, in the order in which the load fills them. A new page is one more
// row and its value computation; its stored fields need their columns in the condition-set
// and template tables. The three families (OptW, Opt5c, Opt3c) share one box array each:
// member i has the range items 2i and 2i + 1 and its count and list items at the family's
// offsets.
std::vector<ConditionPage> buildPages() {
    // clang-format off
    std::vector<ConditionPage> pages{
        {.button = "OptSh", .caption = "各位数和", .header = "各位数和",
         .check1 = 0, .combo1 = 0, .screenRow = 0, .listColumn = "Sumnum",
         .boxes = {.name = "txtSh"}, .highDesign = "99", .countDesign = "15", .keyFilter = true,
         .fields = {.list = "Sh", .low = "sh_1", .high = "sh_2"},
         .exportProcedure = "ExportShColumn",
         .designColour = kOrange, .value = computeDigitSum},
        {.button = "OptShgw", .caption = "各位和个位", .header = "各位和个位",
         .check1 = 30, .combo1 = 31, .screenRow = 1, .listColumn = "Sumgwnum",
         .boxes = {.name = "txtShgw"}, .highDesign = "99", .countDesign = "3",
         .fields = {.list = "Shgw", .low = "shgw_1", .high = "shgw_2"},
         .exportProcedure = "ExportShgwColumn",
         .designColour = kOrange, .value = computeSumUnitDigit},
        {.button = "OptDs", .caption = "大数个数", .header = "大数个数",
         .check1 = 1, .combo1 = 1, .screenRow = 2, .listColumn = "Bignum",
         .boxes = {.name = "txtDS"}, .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "DS", .low = "ds_1", .high = "ds_2"},
         .exportProcedure = "ExportDsColumn",
         .value = computeBigCount},
        {.button = "OptJs", .caption = "奇数个数", .header = "奇数个数",
         .check1 = 2, .combo1 = 2, .screenRow = 3, .listColumn = "Jnum",
         .boxes = {.name = "txtJs"}, .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "Js", .low = "js_1", .high = "js_2"},
         .exportProcedure = "ExportJsColumn",
         .value = computeOddCount},
        {.button = "OptLt", .caption = "连同号个数", .header = "连同号个数",
         .check1 = 3, .combo1 = 3, .screenRow = 4, .listColumn = "Seqnum",
         .boxes = {.name = "txtLt"}, .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "Lt", .low = "lth_1", .high = "lth_2"},
         .exportProcedure = "ExportLtColumn",
         .value = computeEqualPairs},
        {.button = "OptLs", .caption = "连顺号个数", .header = "连顺号个数",
         .check1 = 4, .combo1 = 4, .screenRow = 5, .listColumn = "Arrnum",
         .boxes = {.name = "txtLs"}, .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "Ls", .low = "lsh_1", .high = "lsh_2"},
         .exportProcedure = "ExportLsColumn",
         .value = computeAscendingPairs},
        {.button = "OptNs", .caption = "逆顺号个数", .header = "逆顺号个数",
         .check1 = 5, .combo1 = 5, .screenRow = 6, .listColumn = "Farrnum",
         .boxes = {.name = "txtNs"}, .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "Ns", .low = "nsh_1", .high = "nsh_2"},
         .exportProcedure = "ExportNsColumn",
         .value = computeDescendingPairs},
        {.button = "OptW", .buttonIndex = 0, .caption = "第1位",
         .check1 = 6, .combo1 = 6, .screenRow = 7, .listColumn = "fig1",
         .boxes = {.name = "txtW", .low = 0, .high = 1, .count = 21, .list = 14},
         .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "w1", .low = "1z_1", .high = "1z_2"},
         .value = computePositionParity, .testedColumn = "fig1", .listTest = ListTest::Substring,
         .refresh = GridRefresh::WithoutParameter, .extra = positionParityConditions,
         .check2Odd = 4},
        {.button = "OptW", .buttonIndex = 1, .caption = "第2位",
         .check1 = 7, .combo1 = 7, .screenRow = 8, .listColumn = "fig2",
         .boxes = {.name = "txtW", .low = 2, .high = 3, .count = 22, .list = 15},
         .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "w2", .low = "2z_1", .high = "2z_2"},
         .value = computePositionParity, .testedColumn = "fig2", .listTest = ListTest::Substring,
         .refresh = GridRefresh::WithoutParameter, .extra = positionParityConditions,
         .check2Odd = 6},
        {.button = "OptW", .buttonIndex = 2, .caption = "第3位",
         .check1 = 8, .combo1 = 8, .screenRow = 9, .listColumn = "fig3",
         .boxes = {.name = "txtW", .low = 4, .high = 5, .count = 23, .list = 16},
         .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "w3", .low = "3z_1", .high = "3z_2"},
         .value = computePositionParity, .testedColumn = "fig3", .listTest = ListTest::Substring,
         .refresh = GridRefresh::WithoutParameter, .extra = positionParityConditions,
         .check2Odd = 8},
        {.button = "Opt5c", .buttonIndex = 0, .caption = "奇数和", .header = "奇数之和",
         .check1 = 13, .combo1 = 13, .screenRow = 10, .listColumn = "ZnumJ",
         .boxes = {.name = "txt5c", .low = 0, .high = 1, .count = 15, .list = 10},
         .highDesign = "9", .countDesign = "8", .keyFilter = true,
         .fields = {.list = "5c0", .low = "5v0_1", .high = "5v0_2"},
         .exportProcedure = "Export5cColumn",
         .designColour = kOrange, .value = computeClassSum},
        {.button = "Opt5c", .buttonIndex = 1, .caption = "偶数和", .header = "偶数之和",
         .check1 = 14, .combo1 = 14, .screenRow = 11, .listColumn = "ZnumO",
         .boxes = {.name = "txt5c", .low = 2, .high = 3, .count = 16, .list = 11},
         .highDesign = "9", .countDesign = "8", .keyFilter = true,
         .fields = {.list = "5c1", .low = "5v1_1", .high = "5v1_2"},
         .exportProcedure = "Export5cColumn",
         .designColour = kOrange, .value = computeClassSum},
        {.button = "Opt5c", .buttonIndex = 2, .caption = "大数和", .header = "大数之和",
         .check1 = 15, .combo1 = 15, .screenRow = 12, .listColumn = "ZnumD",
         .boxes = {.name = "txt5c", .low = 4, .high = 5, .count = 17, .list = 12},
         .highDesign = "9", .countDesign = "8", .keyFilter = true,
         .fields = {.list = "5c2", .low = "5v2_1", .high = "5v2_2"},
         .exportProcedure = "Export5cColumn",
         .designColour = kOrange, .value = computeClassSum},
        {.button = "Opt5c", .buttonIndex = 3, .caption = "小数和", .header = "小数之和",
         .check1 = 16, .combo1 = 16, .screenRow = 13, .listColumn = "ZnumX",
         .boxes = {.name = "txt5c", .low = 6, .high = 7, .count = 18, .list = 13},
         .highDesign = "9", .countDesign = "8", .keyFilter = true,
         .fields = {.list = "5c3", .low = "5v3_1", .high = "5v3_2"},
         .exportProcedure = "Export5cColumn",
         .designColour = kOrange, .value = computeClassSum},
        {.button = "Opt5c", .buttonIndex = 4, .caption = "遗漏和", .header = "遗漏数和",
         .check1 = 17, .combo1 = 17, .screenRow = 14, .listColumn = "ZnumY",
         .boxes = {.name = "txt5c", .low = 8, .high = 9, .count = 19, .list = 14},
         .highDesign = "9", .countDesign = "8", .keyFilter = true,
         .fields = {.list = "5c4", .low = "5v4_1", .high = "5v4_2"},
         .exportProcedure = "Export5cColumn",
         .designColour = kOrange, .value = computeOmissionSum},
        {.button = "Opt3c", .buttonIndex = 0, .caption = "除3余0个数", .header = "除3余0",
         .check1 = 18, .combo1 = 18, .screenRow = 15, .listColumn = "Div30",
         .boxes = {.name = "txt3c", .low = 0, .high = 1, .count = 9, .list = 6},
         .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "3c0", .low = "3v0_1", .high = "3v0_2"},
         .exportProcedure = "Export3cColumn",
         .value = computeRemainder3Count},
        {.button = "Opt3c", .buttonIndex = 1, .caption = "除3余1个数", .header = "除3余1",
         .check1 = 19, .combo1 = 19, .screenRow = 16, .listColumn = "Div31",
         .boxes = {.name = "txt3c", .low = 2, .high = 3, .count = 10, .list = 7},
         .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "3c1", .low = "3v1_1", .high = "3v1_2"},
         .exportProcedure = "Export3cColumn",
         .value = computeRemainder3Count},
        {.button = "Opt3c", .buttonIndex = 2, .caption = "除3余2个数", .header = "除3余2",
         .check1 = 20, .combo1 = 21, .screenRow = 17, .listColumn = "Div32",
         .boxes = {.name = "txt3c", .low = 4, .high = 5, .count = 11, .list = 8},
         .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "3c2", .low = "3v2_1", .high = "3v2_2"},
         .exportProcedure = "Export3cColumn",
         .value = computeRemainder3Count},
        {.button = "OptSzgs", .caption = "数字个数", .header = "数字个数",
         .check1 = 21, .combo1 = 22, .screenRow = 18, .listColumn = "Casenum",
         .boxes = {.name = "txtSzgs"}, .highDesign = "9", .countDesign = "3", .keyFilter = true,
         .fields = {.list = "Szgs", .low = "szg_1", .high = "szg_2"},
         .exportProcedure = "ExportSzgsColumn",
         .value = computeDistinctDigits},
        {.button = "OptAcz", .caption = "复杂度AC值", .header = "数字复杂度",
         .check1 = 22, .combo1 = 23, .screenRow = 19, .listColumn = "Cpxnum",
         .boxes = {.name = "txtAcz"}, .highDesign = "99", .countDesign = "5", .keyFilter = true,
         .fields = {.list = "Acz", .low = "fzd_1", .high = "fzd_2"},
         .exportProcedure = "ExportAczColumn",
         .value = computeAcValue},
        {.button = "OptCsq", .caption = "重上期个数", .header = "重上期个数",
         .check1 = 23, .combo1 = 24, .screenRow = 20, .listColumn = "Equlnum",
         .boxes = {.name = "txtCsq"}, .highDesign = "9", .countDesign = "3",
         .fields = {.list = "Csq", .low = "csq_1", .high = "csq_2"},
         .exportProcedure = "ExportCsqColumn",
         .value = computeRepeatCount},
        {.button = "OptThs", .caption = "同号个数", .header = "同号个数",
         .check1 = 24, .combo1 = 25, .screenRow = 21, .listColumn = "Thsnum",
         .boxes = {.name = "txtThs"}, .highDesign = "9", .countDesign = "3",
         .fields = {.list = "Ths", .low = "Ths_1", .high = "Ths_2"},
         .exportProcedure = "ExportThsColumn",
         .value = computeRepeatedDigits},
        {.button = "OptZf", .caption = "振幅极差", .header = "振幅极差",
         .check1 = 25, .combo1 = 26, .screenRow = 22, .listColumn = "intZfnum",
         .rangeColumn = "intzfnum",
         .boxes = {.name = "txtZf"}, .highDesign = "9", .countDesign = "3",
         .fields = {.list = "zf", .low = "zf_1", .high = "zf_2"},
         .exportProcedure = "ExportZfColumn",
         .value = computeSpan},
        {.button = "OptJot", .caption = "奇偶同上期", .header = "奇偶重上期",
         .check1 = 26, .combo1 = 27, .screenRow = 24, .listColumn = "CnumJo",
         .boxes = {.name = "txtCjo"}, .highDesign = "9", .countDesign = "3",
         .fields = {.list = "Joc", .low = "Joc_1", .high = "Joc_2"},
         .exportProcedure = "ExportJotColumn",
         .value = computeSameParity},
        {.button = "OptDxt", .caption = "大小同上期", .header = "大小重上期",
         .check1 = 27, .combo1 = 28, .screenRow = 25, .listColumn = "CnumDx",
         .boxes = {.name = "txtCdx"}, .highDesign = "9", .countDesign = "3",
         .fields = {.list = "Dxc", .low = "Dxc_1", .high = "Dxc_2"},
         .exportProcedure = "ExportDxtColumn",
         .value = computeSameBigSmall},
        {.button = "OptSjt", .caption = "升降同上期", .header = "升降重上期",
         .check1 = 28, .combo1 = 29, .screenRow = 26, .listColumn = "CnumSj",
         .boxes = {.name = "txtCsj"}, .highDesign = "9", .countDesign = "3",
         .fields = {.list = "Sjc", .low = "Sjc_1", .high = "Sjc_2"},
         .exportProcedure = "ExportSjtColumn",
         .value = computeSameRiseFall},
        {.button = "OptYlZf", .caption = "遗漏振幅", .header = "遗漏振幅",
         .check1 = 29, .combo1 = 30, .screenRow = 23, .listColumn = "YlZfnum",
         .boxes = {.name = "txtYlZf"}, .highDesign = "9", .countDesign = "3",
         .fields = {.list = "ylc", .low = "ylc_1", .high = "ylc_2"},
         .exportProcedure = "ExportYlZfColumn",
         .value = computeOmissionSpan},
    };
    // clang-format on
    for (ConditionPage& page : pages) {
        // An empty rangeColumn means the row did not name one, and the range then tests the same
        // column as the list: OptDs gets "Bignum" for both. OptZf is the one row that names its
        // own, "intzfnum" beside the list column "intZfnum", which differ only in the case of one
        // letter. The default has to be filled in here, because the table is const once
        // conditionPages holds it and later users read rangeColumn as it stands.
        if (page.rangeColumn.isEmpty()) page.rangeColumn = page.listColumn;
        // The rows give only value, the function that yields the SQL expression, and share
        // storePageValue as the step that writes it. Having the same function in compute is also
        // what marks a page as fit for a deferred count, where runPageCount tests the value in
        // place and leaves canshu to DeferredValue::store. A row added without value keeps
        // whatever compute it was given, so a page with a computation of its own sets compute and
        // leaves value out.
        if (page.value) page.compute = storePageValue;
    }
    return pages;
}

}  // namespace

const std::vector<ConditionPage>& conditionPages() {
    // Built once, on the first call; the language makes a second thread that arrives meanwhile
    // wait for the finished table. Since the vector is const it never reallocates, so the pointers
    // returned by the lookups below stay valid while the program runs and callers neither own nor
    // free them. Keep returning a reference: with a copy, those lookups would return pointers into
    // a temporary that is gone when they end.
    static const std::vector<ConditionPage> pages = buildPages();
    return pages;
}

// Both parts of the key must match, because the name alone is shared within a family: "Opt3c"
// stands in three rows. For ("Opt3c", 2) the scan passes members 0 and 1 and stops at the row with
// Check1 20 and Combo1 21. Leaving the index out for an array button finds nothing, since its
// members are numbered from 0 and the default is -1. The name is compared with case, so "OptDS"
// does not find "OptDs".
const ConditionPage* findPage(const QString& button, int buttonIndex) {
    for (const ConditionPage& page : conditionPages())
        if (page.button == button && page.buttonIndex == buttonIndex) return &page;
    // Reached for an unknown name and also for a member past the end of its family, such as
    // ("OptW", 3), so the result needs a null test before use.
    return nullptr;
}

// Relies on check1 being different in each row, as the first match wins; a new page that reused a
// number would never be found through its tick. The index is not the place in the table: tick 30
// belongs to OptShgw, the second row, and tick 29 to OptYlZf, the last one.
const ConditionPage* pageOfCheck1(int index) {
    for (const ConditionPage& page : conditionPages())
        if (page.check1 == index) return &page;
    // The gap from 9 to 12 ends here, as does an index below 0 or above 30.
    return nullptr;
}

// Up to 19 a page has the same number in Combo1 as in Check1; from Check1 20 on its Combo1 number
// is one higher, because 20 is taken by the list for all pages. Index 21 therefore gives Opt3c
// member 2 here, while pageOfCheck1(21) gives OptSzgs. As with the ticks, the numbers must stay
// different from row to row.
const ConditionPage* pageOfCombo1(int index) {
    for (const ConditionPage& page : conditionPages())
        if (page.combo1 == index) return &page;
    // kAllPagesCombo1 lands here too, so a caller that handles period lists has to treat that
    // index before it takes null to mean that there is no page; 9 to 12 have no row either.
    return nullptr;
}

// Gives 27 indexes, one for each row of the table, but in ascending order and not in load order:
// OptShgw comes second in the table and last here. The numbers are not read from the rows, so a
// page with a new Check1 index, say 31, also needs the loop bound below raised, or code that walks
// the ticks passes it over.
std::vector<int> check1Indexes() {
    std::vector<int> indexes;
    // Both ends of the gap are kept: 8 and 13 pass the test, which leaves 0 to 8 and 13 to 30.
    for (int i = 0; i <= 30; ++i)
        if (i < 9 || i > 12) indexes.push_back(i);
    return indexes;
}
