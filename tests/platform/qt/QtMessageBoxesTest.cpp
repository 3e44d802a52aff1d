/*
 * Tests QtMessageBoxes, QtBeeper and the Japanese Qt translation. Each box test first registers a
 * handler with WhenModalShown and only then calls Show, which returns only once the box is closed.
 * AnswerNextBox records what the box displayed into a fresh Seen and presses a button or key. Most
 * calls run through CallOnWorkerThread, so they check that a request made off the GUI thread is
 * still shown and answered there. The translation tests install Qt's Japanese texts through
 * ScopedJapanese, read button and label texts from a real box and a save dialog, and then remove
 * the translator again.
 */
#include "platform/qt/QtMessageBoxes.h"

#include "common/text/SjisLiteral.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtTranslation.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTranslator>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageBoxRequest;
using sorvi::platform::MessageButtons;
using sorvi::platform::MessageIcon;
using sorvi::platform::SystemSound;
using sorvi::platform::qt::QtBeeper;
using sorvi::platform::qt::QtMessageBoxes;
using sorvi::test::CallOnWorkerThread;
using sorvi::test::WhenModalShown;

// What the box showed.
struct Seen {
    QString title;
    QString text;
    // Format and default button are recorded as well, so a box that renders markup or moves the
    // default is caught.
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // The default is stored as a StandardButton, via standardButton(defaultButton()), so it
    // compares directly with the enum values in the cases.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next message box by pressing a button (or a key, when the
// button is NoButton) and records what it showed.
void AnswerNextBox(Seen& seen, QMessageBox::StandardButton press, Qt::Key key = Qt::Key_unknown)
{
    // The handler must be registered before Show is called, because Show does not return while the
    // box is open.
    WhenModalShown<QMessageBox>([&seen, press, key](QMessageBox& box) {
        seen = {box.windowTitle(),     box.text(),
                box.textFormat(),      box.icon(),
                box.standardButtons(), box.standardButton(box.defaultButton())};
        // With NoButton the key path is taken instead; the Escape test uses this.
        if (press != QMessageBox::NoButton)
            QTest::mouseClick(box.button(press), Qt::LeftButton);
        else
            QTest::keyClick(&box, key);
        // A key the box ignores leaves it open: close it for the next case.
        if (box.isVisible())
            box.done(0);
    });
}

TEST(QtMessageBoxes, ABoxAskedByAWorkerThreadShowsItsButtonsAndAnswersTheOnePressed)
{
    // Each row pairs a request's icon and buttons with the Qt icon, buttons and default expected,
    // the button pressed and the answer it must give.
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        QMessageBox::Icon shownIcon;
        QMessageBox::StandardButtons shownButtons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
    };
    const auto ok = QMessageBox::Ok, cancel = QMessageBox::Cancel, yes = QMessageBox::Yes, no = QMessageBox::No;
    // Example: Error with OkCancel must show Critical with Ok|Cancel and Ok as default, and
    // pressing Cancel returns MessageAnswer::Cancel. In every row the default is the first button,
    // Ok or Yes.
    const Case cases[] = {
        {MessageIcon::Information, MessageButtons::Ok, QMessageBox::Information, ok, ok, ok, MessageAnswer::Ok},
        {MessageIcon::Warning, MessageButtons::OkCancel, QMessageBox::Warning, ok | cancel, ok, ok, MessageAnswer::Ok},
        {MessageIcon::Error, MessageButtons::OkCancel, QMessageBox::Critical, ok | cancel, ok, cancel,
         MessageAnswer::Cancel},
        {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, yes | no, yes, yes, MessageAnswer::Yes},
        {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, yes | no, yes, no, MessageAnswer::No},
        {MessageIcon::None, MessageButtons::YesNoCancel, QMessageBox::NoIcon, yes | no | cancel, yes, yes,
         MessageAnswer::Yes},
        {MessageIcon::None, MessageButtons::YesNoCancel, QMessageBox::NoIcon, yes | no | cancel, yes, no,
         MessageAnswer::No},
        {MessageIcon::None, MessageButtons::YesNoCancel, QMessageBox::NoIcon, yes | no | cancel, yes, cancel,
         MessageAnswer::Cancel},
    };
    QtMessageBoxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.press));
        // Seen is declared anew in each pass, so nothing recorded in an earlier row can satisfy a
        // later one.
        Seen seen;
        AnswerNextBox(seen, c.press);
        // Show runs on a worker thread here, so the box it asks for must reach the GUI thread,
        // where the handler answers it.
        const MessageAnswer answer = CallOnWorkerThread([&] {
            // The text and title are CP932 bytes; the checks below expect them back as Unicode.
            return boxes.Show(MessageBoxRequest{c.icon, c.buttons, "保存しますか?"_sj, "確認"_sj});
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.title, QString::fromUtf16(u"確認"));
        EXPECT_EQ(seen.text, QString::fromUtf16(u"保存しますか?"));
        EXPECT_EQ(seen.icon, c.shownIcon);
        EXPECT_EQ(seen.buttons, c.shownButtons);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
}

TEST(QtMessageBoxes, TextIsShownAsPlainTextWithTheYenSign)
{
    QtMessageBoxes boxes;
    Seen seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    CallOnWorkerThread([&] {
        // The 0x5C bytes must appear as ¥, and the tags must stay visible text because the box
        // uses PlainText.
        return boxes.Show({MessageIcon::Error, MessageButtons::Ok, "<b>C:\\data</b> 1\\", "Sorvimax"});
    });
    EXPECT_EQ(seen.text, QString::fromUtf16(u"<b>C:¥data</b> 1¥"));
    EXPECT_EQ(seen.format, Qt::PlainText);
}

TEST(QtMessageBoxes, EscapeAnswersWhatConfirmsNothing)
{
    struct Case {
        MessageButtons buttons;
        MessageAnswer answer;
    };
    // Escape gives Ok when Ok is the only button, Cancel wherever Cancel exists, and No for YesNo,
    // which has no Cancel.
    const Case cases[] = {
        {MessageButtons::Ok, MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageAnswer::Cancel},
        {MessageButtons::YesNoCancel, MessageAnswer::Cancel},
        {MessageButtons::YesNo, MessageAnswer::No},
    };
    QtMessageBoxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        Seen seen;
        AnswerNextBox(seen, QMessageBox::NoButton, Qt::Key_Escape);
        EXPECT_EQ(CallOnWorkerThread([&] { return boxes.Show({MessageIcon::None, c.buttons, "x", "y"}); }), c.answer);
    }
}

TEST(QtMessageBoxes, ABoxAskedOnTheGuiThreadIsShownDirectly)
{
    QtMessageBoxes boxes;
    Seen seen;
    AnswerNextBox(seen, QMessageBox::No);
    // Show is called here on the GUI thread itself, without a worker, and the handler still
    // answers it.
    EXPECT_EQ(boxes.Show({MessageIcon::Question, MessageButtons::YesNo, "?", "Sorvimax"}), MessageAnswer::No);
    EXPECT_EQ(seen.title, QStringLiteral("Sorvimax"));
}

TEST(QtBeeper, TonesAndSystemSoundsBeepOnTheGuiThread)
{
    std::atomic<int> beeps{0};
    std::atomic<int> offGuiThread{0};
    // The callback counts beeps and also counts any call made from a thread other than the
    // application's. Atomics are used because a call could come from the worker.
    QtBeeper beeper([&] {
        ++beeps;
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offGuiThread;
    });
    // One tone plus two sounds, one of them from the GUI thread, makes the expected 3. A zero
    // off-thread count shows that the worker's beeps were forwarded.
    CallOnWorkerThread([&] {
        beeper.Tone(400, 100);
        beeper.Sound(SystemSound::Question);
    });
    beeper.Sound(SystemSound::Warning);
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(offGuiThread, 0);
}

} // namespace

// Qt's own texts in Japanese: the buttons of the program's questions and
// the labels of its file dialogs, and Qt's English texts when the
// translation is missing.
namespace {

// The translation installed for one test, taken away again afterwards (the
// tests of this program share one application).
struct ScopedJapanese {
    // An empty folder leaves InstallQtJapanese to its default search; the English test passes an
    // empty temp folder instead.
    explicit ScopedJapanese(const QString& folder = QString())
        : translator(sorvi::platform::qt::InstallQtJapanese(*QCoreApplication::instance(), folder))
    {
    }
    ~ScopedJapanese()
    {
        // translator is null when no translation file was found, so there is nothing to remove.
        if (translator != nullptr) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    QTranslator* translator;
};

// The texts of the buttons of the next message box, which is then answered
// with Cancel (or its only button).
QStringList ButtonsOfYesNoCancelBox()
{
    QStringList texts;
    sorvi::test::WhenModalShown<QMessageBox>([&texts](QMessageBox& box) {
        // A missing button contributes an empty string, so the list always stays three long and
        // the index checks below line up.
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            texts << (box.button(b) != nullptr ? box.button(b)->text() : QString());
        // Clicking Cancel is what makes Show return MessageAnswer::Cancel in the check below.
        box.button(QMessageBox::Cancel)->click();
    });
    sorvi::platform::qt::QtMessageBoxes boxes;
    EXPECT_EQ(boxes.Show({MessageIcon::Question, MessageButtons::YesNoCancel,
                          "a.qzDat は変更されています.\n保存しますか?"_sj, "見積書データファイル保存の確認"_sj}),
              MessageAnswer::Cancel);
    return texts;
}

// The texts of a save dialog's labels and buttons, as it is drawn, and the
// kinds it names for a folder and a file in its list.
QStringList SaveDialogTexts()
{
    QFileDialog dialog;
    // The non-native dialog is required so that its child widgets exist and can be looked up by
    // object name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // UseJapaneseEntryKinds must be applied before the model is asked for the kind of the folder
    // and the file.
    sorvi::platform::qt::UseJapaneseEntryKinds(dialog);
    QStringList texts;
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
        texts << dialog.findChild<QLabel*>(name)->text();
    const auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    texts << buttons->button(QDialogButtonBox::Save)->text() << buttons->button(QDialogButtonBox::Cancel)->text();
    const sorvi::test::TempFolder folder("sorvi-entry-kinds");
    std::filesystem::create_directory(folder.Path() / "sub");
    std::ofstream(folder.Path() / "a.qzDat") << "QzDat300\r\n";
    const auto* model = dialog.findChild<QFileSystemModel*>("qt_filesystem_model");
    for (const char* entry : {"sub", "a.qzDat"})
        texts << model->type(model->index(QString::fromStdString((folder.Path() / entry).string())));
    return texts;
}

} // namespace

TEST(QtTranslation, QuestionsAndFileDialogsSpeakJapanese)
{
    const ScopedJapanese japanese;
    ASSERT_NE(japanese.translator, nullptr) << "qtbase_ja.qm missing: install qt6-translations-l10n";

    const QStringList buttons = ButtonsOfYesNoCancelBox();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons[0].startsWith(QString::fromUtf16(u"はい"))) << buttons[0].toStdString();
    EXPECT_TRUE(buttons[1].startsWith(QString::fromUtf16(u"いいえ"))) << buttons[1].toStdString();
    EXPECT_TRUE(buttons[2].startsWith(QString::fromUtf16(u"キャンセル"))) << buttons[2].toStdString();

    for (const QString& text : SaveDialogTexts()) {
        SCOPED_TRACE(text.toStdString());
        bool japaneseText = false;
        // A text passes if any character is at or above U+3000, where the CJK punctuation, kana
        // and ideograph blocks begin. For example, 「保存」 passes and "Save" does not.
        for (const QChar c : text)
            japaneseText = japaneseText || c.unicode() >= 0x3000;
        EXPECT_TRUE(japaneseText);
    }
}

TEST(QtTranslation, WithoutTheFileQtKeepsItsEnglishTexts)
{
    sorvi::test::TempFolder empty("sorvi-no-translation");
    // Pointing at an empty folder makes InstallQtJapanese find nothing and return null.
    const ScopedJapanese none(QString::fromStdString(empty.Path().string()));
    EXPECT_EQ(none.translator, nullptr);
    const QStringList buttons = ButtonsOfYesNoCancelBox();
    // Without a translation, Qt's English texts remain, including the & mnemonics on Yes and No.
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")}));
}
