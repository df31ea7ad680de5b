// Shared main of every test program: a QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <stdexcept>

namespace {

// A test that cannot run fails, it never skips: a skip anywhere (the test, its fixture, its
// suite's set-up) is turned into a failure that gives the skip's reason. Google Test holds a
// lock while it reports, so the failure is an exception it catches, not a new assertion.
class SkipIsFailure : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.skipped())
            throw std::runtime_error(std::string("a test that cannot run fails: ") +
                                     result.message());
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
    return RUN_ALL_TESTS();
}
