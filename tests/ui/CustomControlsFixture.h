#pragma once
// A shown window built from the custom controls' test layout (data/custom_controls.ui) with the
// program's factory of custom controls.

#include <gtest/gtest.h>

#include <QTest>

#include "UiTestSupport.h"
#include "ui/toolkit/CustomControls.h"

namespace norvane::ui::test {

class CustomControlsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            window.buildLayoutFromData(testData("custom_controls.ui"), createCustomControl));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.notes.clear();
    }
    template <class T>
    T* control(const char* name) {
        T* w = window.findControl<T>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    RecordingWindow window;
};

}  // namespace norvane::ui::test
