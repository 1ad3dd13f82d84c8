/*
 * Tests QtMessageSink against the real QMessageBox it shows: icon mapping, carriage returns as
 * line breaks, the buttons and preselected answer, the answer from a click, Enter or Escape,
 * Portuguese labels, a wait window stepping aside, and the cause of a failure as informative text.
 * show() blocks in the box's modal loop, so showAndAnswer starts a polling timer first; the timer
 * runs inside that loop, records the box once it is visible and hands it to a callback that must
 * close it for show() to return.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "widgets/QtMessageSink.h"
#include "widgets/WaitWindow.h"

namespace lrf::widgets {
namespace {

// What the box looked like when it came up, read from the real dialog.
struct SeenBox {
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Read from the box's standard buttons as they were when the box came up.
    QMessageBox::StandardButtons buttons;
    // Stays NoButton when the box has no default button.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Waits for the modal box, records it and lets `act` answer it.
Answer showAndAnswer(const Message& message, SeenBox& seen, const std::function<void(QMessageBox&)>& act) {
    QTimer poll;
    poll.setInterval(10);
    // Polls every 10 ms inside the modal loop until the box is modal and visible.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped at once, so the box is recorded and answered once only.
        poll.stop();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // defaultButton() gives a button pointer; standardButton turns it into the enum compared
        // by the tests.
        seen.defaultButton =
            box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        // `act` must close the box, or show() never returns.
        act(*box);
    });
    poll.start();
    QtMessageSink sink;
    return sink.show(message);
}

TEST(QtMessageSinkTest, ShowsCaptionIconAndTextWithCarriageReturnsAsLineBreaks) {
    struct Case {
        MessageIcon icon;
        QMessageBox::Icon boxIcon;
    };
    // Each MessageIcon against the QMessageBox icon it should become; every case shows only an Ok
    // button.
    for (const Case& c :
         {Case{MessageIcon::Error, QMessageBox::Critical}, Case{MessageIcon::Warning, QMessageBox::Warning},
          Case{MessageIcon::Information, QMessageBox::Information},
          Case{MessageIcon::None, QMessageBox::NoIcon}}) {
        SeenBox seen;
        const Message message{
            QStringLiteral("Erro"),
            QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!"), c.icon};
        const Answer answer =
            showAndAnswer(message, seen, [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
        EXPECT_EQ(answer, Answer::Ok);
        EXPECT_EQ(seen.title, QStringLiteral("Erro"));
        // The "\r" of the message arrives in the box as "\n".
        EXPECT_EQ(seen.text,
                  QStringLiteral("Erro ao Conectar com a Base de Dados!\nO Módulo será Finalizado!!"));
        EXPECT_EQ(seen.icon, c.boxIcon);
        EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

TEST(QtMessageSinkTest, QuestionPreselectsNoAndReturnsTheChosenAnswer) {
    const Message question{QStringLiteral("Atenção"),
                           QStringLiteral("Deseja Finalizar o Módulo Gerador XML?"), MessageIcon::Question,
                           MessageButtons::YesNo, Answer::No};
    struct Case {
        const char* label;
        std::function<void(QMessageBox&)> act;
        Answer expected;
    };
    const QList<Case> cases{
        {"Yes clicked", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, Answer::Yes},
        {"No clicked", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, Answer::No},
        {"Enter takes the preselected No",
         [](QMessageBox& box) {
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(&box, &enter);
         },
         Answer::No},
        {"Escape",
         [](QMessageBox& box) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&box, &escape);
         },
         Answer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SeenBox seen;
        EXPECT_EQ(showAndAnswer(question, seen, c.act), c.expected);
        EXPECT_EQ(seen.title, QStringLiteral("Atenção"));
        EXPECT_EQ(seen.text, QStringLiteral("Deseja Finalizar o Módulo Gerador XML?"));
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen.defaultButton, QMessageBox::No);
    }
}

// The save question of a grid left in edit: Sim, Não and Cancelar, Cancelar preselected and taken
// by Escape, so that nothing typed is lost by a hasty key.
TEST(QtMessageSinkTest, AQuestionWithCancelReturnsEachOfItsThreeAnswers) {
    const Message question{QStringLiteral("Atenção"), QStringLiteral("Deseja salvar as alterações?"),
                           MessageIcon::Question, MessageButtons::YesNoCancel, Answer::Cancel};
    struct Case {
        const char* label;
        std::function<void(QMessageBox&)> act;
        Answer expected;
    };
    const QList<Case> cases{
        {"Sim", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, Answer::Yes},
        {"Não", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, Answer::No},
        {"Cancelar", [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); }, Answer::Cancel},
        {"Escape",
         [](QMessageBox& box) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&box, &escape);
         },
         Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SeenBox seen;
        QStringList labels;
        EXPECT_EQ(showAndAnswer(question, seen,
                                [&](QMessageBox& box) {
                                    // Labels are taken before the box is answered, while its
                                    // buttons still exist.
                                    for (QAbstractButton* button : box.buttons())
                                        labels.append(button->text());
                                    c.act(box);
                                }),
                  c.expected);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(seen.defaultButton, QMessageBox::Cancel);
        // Sorted so the platform's button order does not matter.
        labels.sort();
        EXPECT_EQ(labels, (QStringList{"&Cancelar", "&Não", "&Sim"}));
    }
}

// A wait window never covers a message: it steps aside while the box is up and comes back after.
TEST(QtMessageSinkTest, AWaitWindowStepsAsideWhileAMessageIsShown) {
    QWidget frame;
    frame.show();
    // A child of the frame, so it sits under the box's parent window.
    WaitWindow wait(&frame);
    wait.showNow();
    ASSERT_TRUE(wait.isVisible());
    bool visibleUnderTheBox = true;
    SeenBox seen;
    showAndAnswer({QStringLiteral("OK"), QStringLiteral("Classificação efetuada com Sucesso!!!"),
                   MessageIcon::Information},
                  seen, [&](QMessageBox& box) {
                      // Read while the box is up.
                      visibleUnderTheBox = wait.isVisible();
                      box.button(QMessageBox::Ok)->click();
                  });
    EXPECT_FALSE(visibleUnderTheBox);
    // Visible again once the box has closed.
    EXPECT_TRUE(wait.isVisible());
}

TEST(QtMessageSinkTest, TheCauseOfAFailureIsShownUnderItsSummary) {
    struct Case {
        const char* detail;
        const char* shown;
    };
    // An empty detail leaves the informative text empty; a detail's "\r" becomes "\n" like the
    // main text's.
    for (const Case& c : {Case{"", ""}, Case{"Column unknown\rEMPRESA", "Column unknown\nEMPRESA"}}) {
        SCOPED_TRACE(c.detail);
        SeenBox seen;
        const Message message{QStringLiteral("TCE/RV (XML)"),
                              QStringLiteral("Erro ao Filtrar a Entidade!!!"),
                              MessageIcon::Error,
                              MessageButtons::Ok,
                              Answer::Ok,
                              QString::fromUtf8(c.detail)};
        showAndAnswer(message, seen, [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
        // The main text stays the summary alone; the detail never joins it.
        EXPECT_EQ(seen.text, QStringLiteral("Erro ao Filtrar a Entidade!!!"));
        EXPECT_EQ(seen.informativeText, QString::fromUtf8(c.shown));
    }
}

TEST(QtMessageSinkTest, DisplayTextTurnsEveryCarriageReturnIntoOneLineBreak) {
    // A lone "\r" and a "\r\n" pair each become one "\n", and an existing "\n" is kept:
    // "a\r\rb\r\nc\nd" gives "a\n\nb\nc\nd".
    EXPECT_EQ(QtMessageSink::displayText(QStringLiteral("a\r\rb\r\nc\nd")), QStringLiteral("a\n\nb\nc\nd"));
}

}  // namespace
}  // namespace lrf::widgets
