// The panels' base: one spin step on a field, and the released keys of the
// panel's edit fields told to the panel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <vector>

#include "dialogs/panels/variables_bar.h"
#include "dialogs/panels/variables_edit.h"
#include "qt_test_application.h"

namespace {

using dialogs::SpinStep;

struct SpinCase {
    const char* text;
    double step;
    bool angle;
    double minimum, maximum;
    bool taken;
    double value;
};

TEST(VariablesBarSpin, RealStepsStayInsideTheirRangeAndAnglesWrapAt360)
{
    const std::vector<SpinCase> cases = {
        {"", -1.0, false, 0, 100, false, 0},               // an empty field is left alone
        {"10", -1.0, false, 0, 100, true, 11},             // the up arrow (negative delta) increases
        {"359", -1.0, true, 0, 360, true, 0},              // 360 shows as 0
        {"0", 1.0, true, 0, 360, false, 0},                // never wraps below the minimum
        {"0.5", 1.0, false, 0, 100, false, 0},             // below the minimum by more than the tolerance
        {"1.0000005", 1.0, false, 0, 100, true, 5e-7},     // a small result is kept as it is
        {"-0.0000005", 0.0, false, 0, 100, true, -5e-7},   // a bound met within the tolerance counts as inside
        {"99.5", -1.0, false, 0, 100, false, 0},           // above the maximum
    };
    for (const SpinCase& c : cases) {
        const SpinStep got = dialogs::spin_double(c.text, c.step, c.angle, c.minimum, c.maximum);
        EXPECT_EQ(got.taken, c.taken) << c.text;
        if (c.taken) {
            EXPECT_NEAR(got.value, c.value, 1e-12) << c.text;
        }
    }
}

TEST(VariablesBarSpin, IntegerStepsKeepTheirRange)
{
    EXPECT_EQ(dialogs::spin_int("3", -1, 1, 999999).value, 4.0);
    EXPECT_FALSE(dialogs::spin_int("1", 1, 1, 999999).taken);
    EXPECT_FALSE(dialogs::spin_int("", -1, 1, 999999).taken);
}

TEST(VariablesBarSpin, ALengthStepsByTheSnapWhateverTheDeltasSize)
{
    EXPECT_EQ(dialogs::snap_step(-3, false, 0.5), -0.5);  // gains 0.5, not 1.5
    EXPECT_EQ(dialogs::snap_step(2, false, 0.5), 0.5);
    EXPECT_EQ(dialogs::snap_step(-3, true, 0.5), -3.0);  // an angle steps by the delta itself
}

// A panel that counts its exchanges and hears its field's keys.
struct CountingBar : dialogs::CVariablesBar {
    int saves = 0, loads = 0;
    std::vector<int> keys;
    bool UpdateData(bool save) override
    {
        (save ? saves : loads) += 1;
        return true;
    }
    void OnEditKeyUp(int key) override { keys.push_back(key); }
};

TEST(VariablesBar, ASpinWithStoreTakesTheValueAndExchangesBothWays)
{
    ensure_test_application();
    CountingBar bar;
    dialogs::CVariablesEdit field(&bar);
    field.setText("2.5");
    double member = 0.0;
    bar.SpinDoubleEdit(member, field, -0.25, false, false, 0, 10);
    EXPECT_EQ(field.text().toStdString(), "2.75");
    EXPECT_EQ(member, 0.0);  // without store the member waits for the panel
    bar.SpinDoubleEdit(member, field, -0.25, true, false, 0, 10);
    EXPECT_EQ(member, 3.0);
    EXPECT_EQ(bar.saves, 1);
    EXPECT_EQ(bar.loads, 1);
    field.setText("");
    bar.SpinDoubleEdit(member, field, -0.25, true, false, 0, 10);
    EXPECT_EQ(member, 3.0);
    EXPECT_EQ(bar.saves, 1);
}

TEST(VariablesBar, CreateRunsTheInitialisationOnce)
{
    ensure_test_application();
    CountingBar bar;
    EXPECT_TRUE(bar.Create());
    EXPECT_TRUE(bar.created());
    EXPECT_EQ(bar.loads, 1);
}

TEST(VariablesEdit, EveryReleasedKeyReachesThePanelAndTheFieldStillTypes)
{
    ensure_test_application();
    CountingBar bar;
    dialogs::CVariablesEdit field(&bar);
    field.set_owner(&bar);
    for (const auto& [key, text] : {std::pair{Qt::Key_4, "4"}, std::pair{Qt::Key_2, "2"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&field, &release);
    }
    QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&field, &enter);
    EXPECT_EQ(field.text().toStdString(), "42");
    // Only releases are told, in Windows codes.
    EXPECT_EQ(bar.keys, (std::vector<int>{'4', '2', 13}));
}

TEST(VariablesEdit, AFieldWithoutAPanelIsAPlainEdit)
{
    ensure_test_application();
    dialogs::CVariablesEdit field;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&field, &release);
    EXPECT_EQ(field.owner(), nullptr);
}

}  // namespace
