/*
 * Gives the classification-window tests a main window built on a fresh test installation, a way to
 * open one classification window from it, and helpers that act on that window as a user would. The
 * constructor opens the data module before the main window, and the main window's endProgram hook
 * only records how many times the program was ended and whether a transaction was still open.
 * Tests call open() first. frame() and every helper built on it throw once the window is gone,
 * because window_ is a QPointer that nulls itself when the window is deleted. Questions are
 * answered from the recording sink's scripted answers, and what was shown is read back from it.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>

#include "TempDir.h"
#include "TestInstallation.h"
#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "classify/ui/ClassificationFrame.h"
#include "common/Messages.h"
#include "db/Database.h"
#include "exercise/DataModule.h"
#include "widgets/DatasetTableModel.h"

namespace lrf::classify::ui {

// Deferred deletes are sent explicitly before and after processing, because deleteLater objects
// are not removed by processEvents() alone outside a running event loop. The second send catches
// deletions that closing windows posted during processing.
inline void flushEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The main window on an installation of the given rows, a classification window opened from
// it, and what a user does there: select, type, click, press keys, answer a lookup.
class ClassificationWindowFixture : public testing::Test {
protected:
    // `keyField`: the grid column that names a row of the window's dataset.
    explicit ClassificationWindowFixture(const QString& rows, QString keyField = QStringLiteral("FICHA"))
        : installation_(rows), keyField_(std::move(keyField)) {
        // The data module must exist before the main window, whose navigation is built on it.
        dataModule_ = installation_.openDataModule();
        app::MainWindowOptions options;
        // Files the main window writes go into the test's temporary folder.
        options.programDirectory = temp_.path();
        // Ending the program ends the test's window only; whether the transaction was over by then.
        options.endProgram = [this] {
            ++programEnds_;
            // Read by the update-conflict test to prove the rollback happened before the program
            // ended.
            transactionOpenAtEnd_ = dataModule_->connection().inTransaction();
        };
        // sink_ and dataModule_ are declared before mainWindow_, so they outlive it when members
        // are destroyed in reverse order.
        mainWindow_ = std::make_unique<app::MainWindow>(sink_, app::programNavigation(*dataModule_), options);
        mainWindow_->show();
    }
    ~ClassificationWindowFixture() override {
        // The window goes first, while the main window it belongs to still exists; deleting a null
        // QPointer target does nothing.
        delete window_.data();
        mainWindow_.reset();
        // Runs the deleteLater calls the teardown posted, so nothing outlives the fixture's
        // members.
        flushEvents();
    }

    ClassificationFrame* open(const QString& button) {
        // qobject_cast yields null when the button opens some other kind of window; the failure is
        // recorded but null is still returned.
        window_ = qobject_cast<ClassificationFrame*>(mainWindow_->openChildWindow(button));
        // Lets the new window finish showing, and loading through posted events, before a test
        // touches it.
        flushEvents();
        EXPECT_NE(window_, nullptr);
        return window_;
    }

    ClassificationFrame& frame() const {
        ClassificationFrame* window = window_.data();
        // A gtest ASSERT cannot be used in a function that returns a reference, so a throw ends
        // the test instead.
        if (!window)
            throw std::runtime_error("the classification window is not open");
        return *window;
    }

    template <typename T = QAbstractButton>
    T* control(const QString& name) const {
        // Looks the control up by object name among the window's descendants. On a miss, null is
        // returned after the failure is recorded.
        T* found = frame().findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // The grid row that shows a row of the dataset, by its key column.
    int rowOf(int key) const {
        const widgets::DatasetTableModel& model = frame().model();
        // Linear scan, comparing the key column's displayed value as an integer. On a miss, -1 is
        // returned, which makes the callers' model indexes invalid.
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row, model.columnOf(keyField_)), Qt::DisplayRole).toInt() == key)
                return row;
        ADD_FAILURE() << keyField_.toStdString() << " " << key << " not in the grid";
        return -1;
    }
    QString cell(int key, const QString& field) const {
        const widgets::DatasetTableModel& model = frame().model();
        return model.data(model.index(rowOf(key), model.columnOf(field)), Qt::DisplayRole).toString();
    }
    void select(int key, const QString& field = {}) {
        // With no field given, the key column is made current.
        frame().grid()->setCurrentIndex(
            frame().model().index(rowOf(key), frame().model().columnOf(field.isEmpty() ? keyField_ : field)));
    }
    bool type(int key, const QString& field, const QString& text) {
        widgets::DatasetTableModel& model = frame().model();
        // Returns what setData returns, so a read-only column reports false.
        return model.setData(model.index(rowOf(key), model.columnOf(field)), text, Qt::EditRole);
    }
    void pressKey(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent synchronously to the grid, so a lookup the key opens runs its modal loop inside
        // this call.
        QCoreApplication::sendEvent(frame().grid(), &press);
    }
    // Runs `action` on the lookup once it is shown modally.
    template <typename Lookup>
    void whenShown(std::function<void(Lookup&)> action) {
        // The zero-delay timer can only fire once control returns to an event loop, which is the
        // lookup's own modal loop. The action therefore runs while the dialog is shown. A failed
        // ASSERT leaves only the lambda.
        QTimer::singleShot(0, [action] {
            auto* lookup = qobject_cast<Lookup*>(QApplication::activeModalWidget());
            ASSERT_NE(lookup, nullptr);
            action(*lookup);
        });
    }
    // Only the first result row is used; no row gives an empty string. A NULL column shows as
    // "<null>" and the columns are joined with '|', e.g. "1112.04.31|1.1.12.04.30|009|<null>".
    QString stored(const QString& sql) {
        const db::Result result = dataModule_->connection().query(sql);
        QStringList values;
        for (const QVariant& value : result.rows.value(0))
            values.append(value.isValid() ? value.toString() : QStringLiteral("<null>"));
        return values.join('|');
    }
    // "C&lassif. Automático" answered Sim; the question it asks first is checked and set aside.
    void classifyAutomatically() {
        sink_.scriptedAnswers = {Answer::Yes};
        // The confirmation question will be the first message added after this count.
        const qsizetype before = sink_.shown.size();
        control("btnclass")->click();
        flushEvents();
        ASSERT_GT(sink_.shown.size(), before);
        EXPECT_EQ(sink_.shown[before].buttons, MessageButtons::YesNo);
        EXPECT_TRUE(sink_.shown[before].text.startsWith(QStringLiteral("A Classificação Automática vai")));
        // Dropping the question leaves the sink holding only the run's own messages for the caller
        // to check.
        sink_.shown.removeAt(before);
    }
    void expectBrowsing(bool browsing) const {
        // Browsing and editing are opposite states: the edit and automatic buttons are enabled
        // only while browsing, OK only while editing, and the cancel button's caption changes with
        // the state.
        EXPECT_EQ(frame().isEditing(), !browsing);
        EXPECT_EQ(control("BtnAltera")->isEnabled(), browsing);
        EXPECT_EQ(control("btnclass")->isEnabled(), browsing);
        EXPECT_EQ(control("BtnOK")->isEnabled(), !browsing);
        EXPECT_EQ(control("BtnCancelar")->text(), browsing ? "Fecha&r" : "Cancela&r");
    }

    // Members are built in this order, so the temporary folder exists before the installation and
    // the data module.
    test::TempDir temp_;
    test::TestInstallation installation_;
    QString keyField_;
    std::unique_ptr<exercise::DataModule> dataModule_;
    RecordingMessageSink sink_;
    std::unique_ptr<app::MainWindow> mainWindow_;
    // Nulls itself when the window is deleted; the close test relies on that to tell whether the
    // window closed.
    QPointer<ClassificationFrame> window_;
    // Counted by the endProgram hook; the main window never really ends the process in a test.
    int programEnds_ = 0;
    bool transactionOpenAtEnd_ = false;
};

}  // namespace lrf::classify::ui
