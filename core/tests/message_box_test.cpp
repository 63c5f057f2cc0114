/*
 * Checks message boxes without showing any: a replaceable global handler receives each request and
 * returns the answer, and the tests put in a lambda that records what it was given. They cover the
 * default and cancel buttons of a button set, the answer and log line when nobody can be asked,
 * calls from another thread, captions, and the text made for copying. A test that sets a handler
 * keeps the old one and puts it back at its end.
 */
#include "core/message_box.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vialtro;

TEST(MessageBox, DefaultAndCancelButtonsOfEachSet)
{
    struct Case {
        TMsgButtons Set;
        int Default;
        int Cancel;
    };
    // Positions are the values of the button enumeration, not indexes into the set. That is why
    // Retry can be named as the default of a set that lacks it, while -1 stands for no button.
    const int yes = static_cast<int>(TMsgButton::Yes), no = static_cast<int>(TMsgButton::No),
              ok = static_cast<int>(TMsgButton::OK), cancel = static_cast<int>(TMsgButton::Cancel),
              retry = static_cast<int>(TMsgButton::Retry);
    // The cancel button is Cancel if the set has it, else No, else OK. Yes and No give No, adding
    // Cancel gives Cancel, and OK alone is both default and cancel.
    const Case cases[] = {
        {MsgButtons({TMsgButton::Yes, TMsgButton::No}), yes, no},
        {MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}), yes, cancel},
        {MsgButtons({TMsgButton::OK, TMsgButton::Cancel}), ok, cancel},
        {MsgButtons({TMsgButton::OK}), ok, ok},
        // Retry is the automatic default even when absent: no default, no cancel.
        {MsgButtons({TMsgButton::Abort, TMsgButton::Ignore}), retry, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutomaticDefaultPosition(c.Set), c.Default);
        EXPECT_EQ(CancelButtonPosition(c.Set), c.Cancel);
    }
}

TEST(MessageBox, HandlerSeesRequestAndDecides)
{
    TMessageRequest seen;
    auto old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        seen = r;
        return static_cast<int>(mrNo);
    });
    EXPECT_EQ(ShowMessageBoxEx("Διαγραφή;", TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})),
              mrNo);
    EXPECT_EQ(seen.Text, "Διαγραφή;");
    EXPECT_EQ(seen.Kind, TMsgKind::Confirmation);
    // The lambda refers to locals of this test, so it must not stay installed once they are gone.
    SetMessageBoxHandler(old);
}

TEST(MessageBox, WithoutHandlerTheAnswerIsTheCancelButtons)
{
    vialtro::testing::PortableInstallation inst;
    auto old = SetMessageBoxHandler(nullptr);
    // Never a silent "yes" when nobody can be asked.
    EXPECT_EQ(ShowMessageBoxEx("?", TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})), mrNo);
    // No buttons are named in this call, and its unattended answer is mrOk.
    EXPECT_EQ(ShowMessageBox("!", TMsgKind::Error), mrOk);
    EXPECT_EQ(inst.LogLines().back(), "Message: !");
    SetMessageBoxHandler(old);
}

// A worker of a computation asking for a box while the interface thread
// waits for it: the handler (a window of the interface) is never called
// there; the message is logged, answered as Esc would, and a build with
// assertions stops.
TEST(MessageBox, AskedForOffTheInterfaceThreadTheHandlerIsNeverCalled)
{
    int called = 0;
    auto old = SetMessageBoxHandler([&](const TMessageRequest&) {
        ++called;
        return static_cast<int>(mrYes);
    });
    // The worker is joined before the answer is read, so the two threads never touch it at the
    // same time. If no answer were stored, -1 would come back, which matches no expected result.
    const auto ask = [] {
        int answer = -1;
        std::thread worker([&answer] {
            answer = ShowMessageBoxEx("?", TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No}));
        });
        worker.join();
        return answer;
    };
#ifdef NDEBUG
    vialtro::testing::PortableInstallation inst;
    EXPECT_EQ(ask(), mrNo);
    EXPECT_EQ(inst.LogLines().back(), "Message asked for off the interface thread, not shown: ?");
#else
    // The death test runs ask() in a child process, so the stop does not end the test run. The
    // expected message is a regular expression, hence the escaped question mark.
    EXPECT_DEATH(ask(), "A message box asked for off the interface thread: \\?");
#endif
    // This must be checked before the call below, which raises the count to 1 on the interface
    // thread.
    EXPECT_EQ(called, 0);
    // On the interface thread the handler answers.
    EXPECT_EQ(ShowMessageBoxEx("?", TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})), mrYes);
    EXPECT_EQ(called, 1);
    SetMessageBoxHandler(old);
}

TEST(MessageBox, CaptionsOfKinds)
{
    vialtro::testing::PortableInstallation inst;
    EXPECT_EQ(MessageKindCaption(TMsgKind::Error), "Σφάλμα");
    // A box of the Custom kind has no caption of its own and falls back to the program title.
    EXPECT_EQ(MessageKindCaption(TMsgKind::Custom), ProgramTitle);
    EXPECT_EQ(ButtonCaption(TMsgButton::NoToAll), "Όχι σε όλα");
    EXPECT_EQ(ButtonCaption(TMsgButton::Close), "");
    EXPECT_STREQ(ButtonName(TMsgButton::YesToAll), "YesToAll");
}

TEST(MessageBox, ShowFunctionsPassCaptionAndDefault)
{
    std::vector<TMessageRequest> seen;
    auto old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        // The request is copied, because the checks run after the calls have returned and the
        // handler has been replaced.
        seen.push_back(r);
        return static_cast<int>(mrCancel);
    });
    const TMsgButtons okCancel = MsgButtons({TMsgButton::OK, TMsgButton::Cancel});
    EXPECT_EQ(ShowMessageBoxDefault("a", TMsgKind::Warning, okCancel, TMsgButton::Cancel), mrCancel);
    ShowCustomDialog("Τίτλος", "b", TMsgKind::Custom, okCancel);
    ShowCustomDialogDefault("Τίτλος", "c", TMsgKind::Error, okCancel, TMsgButton::OK);
    SetMessageBoxHandler(old);
    // An assertion that ends the test here, since indexing a shorter vector below would be
    // undefined.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].DefaultPosition, static_cast<int>(TMsgButton::Cancel));
    EXPECT_EQ(seen[0].Caption, "");
    EXPECT_EQ(seen[1].Caption, "Τίτλος");
    // No default was named by the caller, and the request says so with -1 instead of carrying a
    // button chosen for the set.
    EXPECT_EQ(seen[1].DefaultPosition, -1);
    EXPECT_EQ(seen[2].DefaultPosition, static_cast<int>(TMsgButton::OK));
}

TEST(MessageBox, CopyTextHasSevenLines)
{
    const std::string divider(27, '-');
    // The access mark "&" is dropped from the button caption, and three spaces follow each
    // caption, the last one included.
    EXPECT_EQ(MessageCopyText("Σφάλμα", "Κείμενο", {"&Εντάξει"}),
              divider + "\r\nΣφάλμα\r\n" + divider + "\r\nΚείμενο\r\n" + divider + "\r\nΕντάξει   \r\n" + divider +
                  "\r\n");
    // Index 5 is the line of buttons: divider, caption, divider, text and divider come before it.
    EXPECT_EQ(vialtro::testing::Lines(MessageCopyText("c", "t", {"Ναι", "Όχι"}))[5], "Ναι   Όχι   ");
}
