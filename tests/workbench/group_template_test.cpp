// Adding the rows still in to the group-number template and clearing it.
#include "workbench/group_template.h"

#include "workbench/combination_table.h"
#include "workbench_fixture.h"

namespace {

// Fills source tables with chosen digits and reads the template back as "idx:digits", so that
// numbering, order and content are compared at once.
class GroupTemplate : public WorkbenchTest {
  protected:
    // The rows of the group-number template.
    QStringList templateRows() { return digitsOf("zuheMoban"); }

    // Replaces the table's rows and numbers them from 1, so a later filterOut can name a row by
    // its place in the list. Every combo needs at least three characters.
    void fillDigits(const QString& table, const QStringList& combos) {
        db().exec(QString("DELETE FROM [%1]").arg(table));
        int idx = 0;
        for (const QString& c : combos)
            db().exec(QString("INSERT INTO [%1](idx, fig1, fig2, fig3) VALUES(?,?,?,?)").arg(table),
                      {++idx, c[0].digitValue(), c[1].digitValue(), c[2].digitValue()});
    }
};

TEST_F(GroupTemplate, AddKeepsDistinctTriplesRenumberedAllIn) {
    fillDigits("zuheRead", {"123", "321", "123", "555", "777"});
    filterOut("zuheRead", {5});
    // Row 5, 777, is out and the second 123 is a repeat, which leaves three. 123 and 321 both
    // stay, as the order of the digits makes them different.
    EXPECT_EQ(addToGroupTemplate(db(), "zuheRead"), 3);
    EXPECT_EQ(templateRows(), QStringList({"1:123", "2:321", "3:555"}));

    // Adding the same rows again changes nothing but the numbering; new rows join at the end.
    db().exec("UPDATE zuheMoban SET unslt = -1, Fliter = 'out' WHERE idx = 2");
    fillDigits("zuhe", {"555", "901"});
    // The result is the size of the whole template, not the number of rows added: 555 is there
    // already and only 901 is new, so 3 becomes 4.
    EXPECT_EQ(addToGroupTemplate(db(), "zuhe"), 4);
    EXPECT_EQ(templateRows(), QStringList({"1:123", "2:321", "3:555", "4:901"}));
    // Row 2 was put out by hand above; counting all 4 rows here proves that an add brings every
    // template row back in and clears its reason.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM zuheMoban WHERE unslt = 0 AND preunslt = 0 AND "
                          "tmpunslt = 0 AND Gpslt = 0 AND fliter IS NULL")
                  .toInt(),
              4);
    // Lists are compared in order, so the rebuilt table has to keep the sequence of its columns as
    // well as their names.
    EXPECT_EQ(db().columns("zuheMoban"),
              QStringList({"fig1", "fig2", "fig3", "idx", "unslt", "canshu", "Numstring",
                           "NumstringArr", "fliter", "preunslt", "tmpunslt", "Gpslt", "Errnum"}));
    EXPECT_FALSE(db().hasTable("Tmp"));
}

TEST_F(GroupTemplate, AddWithNoRowInStillRebuilds) {
    fillDigits("zuhe", {"111"});
    addToGroupTemplate(db(), "zuhe");
    filterOut("zuhe", {1});
    db().exec("UPDATE zuheMoban SET unslt = -1");
    // The source offers nothing, yet the row already in the template is counted and comes back in,
    // because the rebuild runs regardless.
    EXPECT_EQ(addToGroupTemplate(db(), "zuhe"), 1);
    EXPECT_EQ(countRowsIn(db(), "zuheMoban"), 1);
}

TEST_F(GroupTemplate, AScratchTableLeftBehindDoesNotStopTheAdd) {
    // The planted table has another layout, so the add cannot simply write into it; it has to go
    // first.
    db().exec("CREATE TABLE Tmp(x INTEGER)");
    fillDigits("zuhe", {"246"});
    EXPECT_EQ(addToGroupTemplate(db(), "zuhe"), 1);
    EXPECT_FALSE(db().hasTable("Tmp"));
}

TEST_F(GroupTemplate, AFailedAddLeavesTheTemplateAsBefore) {
    fillDigits("zuhe", {"135", "246"});
    addToGroupTemplate(db(), "zuhe");
    // Without its source table the add must fail. The rows of the first add then have to be intact
    // and the scratch table gone, so a failure may leave no half-done step.
    db().exec("DROP TABLE zuheRead");
    EXPECT_THROW(addToGroupTemplate(db(), "zuheRead"), DbError);
    EXPECT_EQ(templateRows(), QStringList({"1:135", "2:246"}));
    EXPECT_FALSE(db().hasTable("Tmp"));
}

TEST_F(GroupTemplate, ClearLeavesAnEmptyTableWithTheColumnsOfZuhe) {
    fillDigits("zuhe", {"135"});
    addToGroupTemplate(db(), "zuhe");
    clearGroupTemplate(db());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM zuheMoban").toInt(), 0);
    // Clearing takes the layout from zuhe, so the two column lists must agree in names and order.
    EXPECT_EQ(db().columns("zuheMoban"), db().columns("zuhe"));
    // The next add fills it again.
    EXPECT_EQ(addToGroupTemplate(db(), "zuhe"), 1);
}

}  // namespace
