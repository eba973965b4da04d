#pragma once

// A main window over the model doubles in which a project sheet is presented as the person sees
// it: through its flag, in its own window-modal dialog, with the keyboard in that dialog.

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/support/AgentDoubles.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <memory>

namespace pelorin::test {

class SheetWindowFixture : public ModelFixture {
protected:
    AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    std::unique_ptr<ContentView> view;

    void SetUp() override {
        agents.setEditor(&model);
        view = std::make_unique<ContentView>(model, agents);
        view->setGeometry(100, 50, 1200, 800);
        view->show();
    }
    void TearDown() override {
        view.reset();
        deliver();
    }
    // The sheet of type `Sheet` in the presented dialog, with the keyboard there.
    template <class Sheet> Sheet* presented() {
        QDialog* dialog = view->sheets().current();
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return nullptr;
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        deliver();
        QApplication::setActiveWindow(dialog);
        return dialog->findChild<Sheet*>();
    }
    // Presses Escape in the presented dialog and waits for `shown` to turn false.
    template <class Shown> bool escapeCloses(Shown shown) {
        QTest::keyClick(view->sheets().current(), Qt::Key_Escape);
        for (int wait = 0; wait < 100 && shown(); ++wait)
            QTest::qWait(10);
        return !shown();
    }
};

} // namespace pelorin::test
