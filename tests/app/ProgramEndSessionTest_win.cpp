// The real program at the end of the user's session. The system's query before a log-off or a
// shutdown brings the save-changes question of a modified project, and the answer decides: Cancel
// refuses the log-off, No allows it, Yes saves first (a failed or cancelled save refuses). A
// program busy with a run or a modal box refuses without a question, and Print Preview ends
// first. The end itself keeps what a normal exit keeps before its message is answered, since the
// system may end the process any time after, and the program ends.
#include "tests/app/ProgramMenuPoints_win.h"
#include "tests/app/ProgramTest_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace programtest;

constexpr UINT kOpenTemplate = 57601;
constexpr UINT kAbout = 57664;
constexpr const char* kSaveChanges = "Save changes";
constexpr int kContinueButton = 140;
constexpr int kAddImages = 1140;
constexpr const char* kAboutCaption = "ZELIM 6 (64-bit build)";
constexpr UINT kSaveToneMapped = 32928;
constexpr UINT kSaveFinalEffect = 32931;
constexpr int kOtherTypesRadio = 179;
constexpr int kLayeredPsdRadio = 181;
constexpr LRESULT kNoAnswer = -1;
// Where the pane layout of a closing program is kept.
constexpr const char* kNormalLayout = "DockingPaneLayouts\\NormalLayout";

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsTemplate(const std::string& path)
{
    return FileText(path).substr(0, 8) == "ZELIM6  ";
}

// The system's query at a log-off, sent from a thread of its own as the system sends it: the
// answer comes only once the program has answered, question and all. The thread keeps its own
// share of the answer, so a test that fails with the question open does not wait for it.
class SessionQuery {
public:
    // watched: a window of the program whose showing is taken the moment the answer comes.
    explicit SessionQuery(HWND main, HWND watched = nullptr) : m_state(std::make_shared<State>())
    {
        // A new thread starts on the process's first desktop, not necessarily the one the
        // program's windows are on: there every window of the program reads as hidden.
        const HDESK desktop = ::GetThreadDesktop(::GetCurrentThreadId());
        std::thread([main, watched, desktop, state = m_state] {
            ::SetThreadDesktop(desktop);
            const DWORD start = ::GetTickCount();
            DWORD_PTR result = 0;
            if (::SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                      kStepTimeoutMs, &result))
                state->answer = LRESULT(result);
            state->watchedShown = watched && ::IsWindowVisible(watched);
            state->watchedExists = watched && ::IsWindow(watched);
            state->ms = ::GetTickCount() - start;
            state->done = true;
        }).detach();
    }
    bool Answered() const { return m_state->done; }
    // Once answered: how long the answer took, and whether the watched window showed then.
    DWORD Ms() const { return m_state->ms; }
    bool WatchedShown() const { return m_state->watchedShown; }
    bool WatchedExists() const { return m_state->watchedExists; }
    // The program's answer, waited for; kNoAnswer when none came in time.
    LRESULT Answer(DWORD timeoutMs = kStepTimeoutMs) const
    {
        Poll([&] { return Answered(); }, timeoutMs);
        return Answered() ? m_state->answer.load() : kNoAnswer;
    }

private:
    struct State {
        std::atomic<bool> done{false};
        std::atomic<LRESULT> answer{kNoAnswer};
        std::atomic<DWORD> ms{0};
        std::atomic<bool> watchedShown{false};
        std::atomic<bool> watchedExists{false};
    };
    std::shared_ptr<State> m_state;
};

uint32_t BigEndian(const std::string& bytes, size_t at, int size)
{
    uint32_t v = 0;
    for (int i = 0; i < size && at + size_t(i) < bytes.size(); ++i)
        v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return v;
}

// A whole layered file of this size and layer count: every byte its lengths announce is there,
// up to the end of the merged image and no further.
bool CompleteLayeredPsd(const std::string& path, int width, int height, int layers,
                        std::string& why)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "no file";
        return false;
    }
    const long long size = in.tellg();
    auto read = [&](long long at, size_t n) {
        std::string bytes(n, '\0');
        in.seekg(at);
        in.read(bytes.data(), std::streamsize(n));
        bytes.resize(size_t(in.gcount()));
        in.clear();
        return bytes;
    };
    const std::string head = read(0, 58);
    if (head.size() < 58 || head.compare(0, 4, "8BPS") != 0 ||
        BigEndian(head, 14, 4) != uint32_t(height) || BigEndian(head, 18, 4) != uint32_t(width) ||
        BigEndian(head, 56, 2) != uint32_t(layers)) {
        why = "another header";
        return false;
    }
    const long long merged = 56 + BigEndian(head, 52, 4);
    const std::string code = read(merged, 2);
    long long end = merged + 2 + 3ll * width * height;
    if (BigEndian(code, 0, 2) == 1) {
        const std::string rows = read(merged + 2, size_t(6) * height);
        end = merged + 2 + (long long)rows.size();
        for (size_t i = 0; i + 1 < rows.size(); i += 2)
            end += BigEndian(rows, i, 2);
    }
    why = std::to_string(size) + " bytes, " + std::to_string(end) + " announced";
    return size == end;
}

// The percentage a progress box shows; -1 once it has gone.
int Percent(HWND box)
{
    if (!::IsWindow(box))
        return -1;
    return std::atoi(TextOf(::GetDlgItem(box, IDC_PROGRESS_PERCENT)).c_str());
}

// The box's bar past the share of the picture's making, or the box gone; false after the timeout.
bool WaitForTheWrite(HWND box, int percent)
{
    return Poll([&] { return Percent(box) >= percent || !::IsWindow(box); }, kStepTimeoutMs) &&
           ::IsWindow(box);
}

// Temporaries left in the folder by a save.
std::vector<std::string> Temporaries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            names.push_back(entry.path().filename().string());
    return names;
}

// The profile value a closing program writes, as text; empty when it is missing.
std::string ProfileValue(const std::string& section, const std::string& name)
{
    RegistryValues values;
    ReadTree(HKEY_CURRENT_USER, kProfileKey, values);
    auto it = values.find(std::string(kProfileKey) + "\\" + section + "\\" + name);
    if (it == values.end())
        return {};
    if (it->second.first == REG_DWORD && it->second.second.size() == sizeof(DWORD))
        return std::to_string(int(*reinterpret_cast<const DWORD*>(it->second.second.data())));
    return it->second.second.c_str();
}

// Whether the profile holds values under this key.
bool HasKey(const std::string& key)
{
    RegistryValues values;
    ReadTree(HKEY_CURRENT_USER, std::string(kProfileKey) + "\\" + key, values);
    return !values.empty();
}

class ProgramEndSession : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeFolder("end-session"));
    }

    // Open Template of an empty file: a project that counts as modified and has a file.
    void OpenEmptyTemplate(const std::string& path)
    {
        std::ofstream(path, std::ios::binary);
        ::PostMessageA(main, WM_COMMAND, kOpenTemplate, 0);
        HWND dialog = program->WaitFor(FileDialogWindow("Load Project file"));
        ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
        ASSERT_TRUE(AnswerFileDialog(dialog, path));
        const std::string title = std::filesystem::path(path).filename().string() + " - ZELIM";
        ASSERT_TRUE(Poll([&] { return Title(main) == title; })) << Title(main);
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    // Images dropped on the Files pane: a modified project without a file.
    void DropImages(const std::vector<std::string>& paths)
    {
        HWND addImages = FindControl(main, kAddImages);
        ASSERT_NE(addImages, nullptr) << "not in the Files step";
        ASSERT_TRUE(DropFiles(*program, ::GetParent(addImages), paths, kStepTimeoutMs))
            << "the drop was not taken";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    // The save-changes question the query brings, waited for while the query waits for it.
    HWND Question(const SessionQuery& query)
    {
        // An answer without a question ends the wait at once.
        HWND box = nullptr;
        Poll([&] {
            return (box = program->Find(MessageBoxWindow(kSaveChanges))) || query.Answered() ||
                   !program->Running();
        }, kStepTimeoutMs);
        EXPECT_NE(box, nullptr) << "no question; the query was answered "
                                << (query.Answered() ? std::to_string(query.Answer(0)) : "not yet")
                                << "; shown:" << program->Shown();
        if (box)
            EXPECT_FALSE(query.Answered()) << "the query was answered before its question";
        return box;
    }
    // No save-changes question and no other window but the main one.
    void ExpectOnlyTheMainWindow()
    {
        EXPECT_EQ(program->Windows(), std::vector<HWND>{main}) << "shown:" << program->Shown();
    }
};

}  // namespace

// Each answer to the question, in turn, on a project with a file: Cancel refuses the log-off and
// No allows it, both leaving the project as it is; Yes saves the project to its file and allows
// it. The query alone never ends the program. Once saved, the next query is allowed at once; a
// log-off that another program refused leaves the program running.
TEST_F(ProgramEndSession, TheQueryAsksAboutAModifiedProjectAndTheAnswerDecides)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // Nothing changed yet: allowed at once.
    {
        SessionQuery query(main);
        EXPECT_EQ(query.Answer(kPollTimeoutMs), TRUE);
        ExpectOnlyTheMainWindow();
    }
    const std::string look = PathIn("look.zelim");
    ASSERT_NO_FATAL_FAILURE(OpenEmptyTemplate(look));
    struct Case {
        const char* name;
        int answer;
        LRESULT allowed;
        bool saved;
    } cases[] = {
        {"Cancel", IDCANCEL, FALSE, false},
        {"No", IDNO, TRUE, false},
        {"Yes", IDYES, TRUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionQuery query(main);
        HWND box = Question(query);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(TextOf(::GetDlgItem(box, IDC_MESSAGE_BODY)), "Save changes to look.zelim?");
        ASSERT_TRUE(Answer(box, c.answer));
        EXPECT_EQ(query.Answer(), c.allowed);
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        EXPECT_TRUE(program->Running());
        EXPECT_EQ(Title(main), "look.zelim - ZELIM");
        EXPECT_EQ(IsTemplate(look), c.saved) << "saved: " << FileText(look).size() << " bytes";
    }

    SessionQuery saved(main);
    EXPECT_EQ(saved.Answer(kPollTimeoutMs), TRUE) << "shown:" << program->Shown();
    ExpectOnlyTheMainWindow();
    ASSERT_TRUE(Send(main, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF));
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_TRUE(program->Running() && ::IsWindowVisible(main));
    EXPECT_EQ(program->CloseAndWait(main), 0) << "shown:" << program->Shown();
}

// A project without a file: Yes brings the save dialog. Cancelled there, the log-off is refused
// and the project stays as it was; with a name given, the project is saved there and the log-off
// allowed.
TEST_F(ProgramEndSession, YesOnAProjectWithoutAFileGoesThroughTheSaveDialog)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(DropImages({WriteJpeg("a.jpg")}));
    const std::string look = PathIn("named.zelim");
    struct Case {
        const char* name;
        bool nameGiven;
        LRESULT allowed;
    } cases[] = {
        {"the save dialog cancelled", false, FALSE},
        {"a name given", true, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionQuery query(main);
        HWND box = Question(query);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(TextOf(::GetDlgItem(box, IDC_MESSAGE_BODY)), "Save changes to Untitled?");
        ASSERT_TRUE(Answer(box, IDYES));
        HWND dialog = program->WaitFor(FileDialogWindow("Save Template"), kStepTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
        EXPECT_FALSE(query.Answered());
        if (c.nameGiven)
            ASSERT_TRUE(AnswerFileDialog(dialog, look));
        else
            ASSERT_TRUE(Answer(dialog, IDCANCEL));
        EXPECT_EQ(query.Answer(), c.allowed);
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        EXPECT_TRUE(program->Running());
        EXPECT_EQ(IsTemplate(look), c.nameGiven);
        EXPECT_EQ(Title(main), c.nameGiven ? "named.zelim - ZELIM" : "Untitled - ZELIM");
    }
    EXPECT_EQ(program->CloseAndWait(main), 0) << "shown:" << program->Shown();
}

// The question answers the user's own log-off, which the user makes while another program is in
// front: it comes up rather than waiting hidden for the user to come back, also where the system
// refuses the program the front, as it refuses a program in the background.
TEST_F(ProgramEndSession, TheQuestionShowsWhileAnotherProgramIsInFront)
{
    const struct {
        const char* name;
        std::string build;
    } rows[] = {
        {"the system lets the program take the front", ProgramPath()},
        {"the system refuses the program the front", FrontRefusedProgramPath()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(::GetFileAttributesA(row.build.c_str()), INVALID_FILE_ATTRIBUTES) << row.build;
        ASSERT_NO_FATAL_FAILURE(Start(true, {}, row.build));
        ASSERT_NO_FATAL_FAILURE(OpenEmptyTemplate(PathIn("look.zelim")));
        OtherProgram other;
        ASSERT_NE(other.hwnd, nullptr);
        ASSERT_TRUE(Poll([&] { return ::GetForegroundWindow() == other.hwnd; }, 10000))
            << "the other program did not come in front";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());

        SessionQuery query(main);
        HWND box = Question(query);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(Poll([&] { return ::IsWindowVisible(box) != FALSE; }, 10000))
            << "the question waits hidden for the user to come back";
        ASSERT_TRUE(Answer(box, IDCANCEL));
        EXPECT_EQ(query.Answer(), FALSE);
        EXPECT_EQ(program->CloseUnsaved(main), 0);
    }
}

// While a modal box waits for its answer or a run's progress box shows, the query is refused at
// once, without a question, and the box stays. An end of the session forced even so keeps the
// settings, and leaves the run, whose document is in use, for the system to end.
TEST_F(ProgramEndSession, ABusyProgramRefusesWithoutAQuestion)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // Large enough that loading them keeps the progress box up for a while.
    std::vector<std::string> files;
    for (const char* name : {"l1.jpg", "l2.jpg", "l3.jpg", "l4.jpg"})
        files.push_back(WriteJpeg(name, 4000, 3000));
    ASSERT_NO_FATAL_FAILURE(DropImages(files));

    struct Case {
        const char* name;
        UINT command;  // posted to the main window
        WindowMatch busy;
        int dismiss;  // the box's button that ends it
        bool forceTheEnd;
    } cases[] = {
        {"the About box open", kAbout, Dialog(kAboutCaption), IDOK, false},
        {"a run's progress box", 0, ProgressBoxWindow("Loading files"), IDCANCEL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        if (c.command)
            ::PostMessageA(main, WM_COMMAND, c.command, 0);
        else
            ::PostMessageA(FindControl(main, kContinueButton), BM_CLICK, 0, 0);
        HWND busy = program->WaitFor(c.busy, kStepTimeoutMs);
        ASSERT_NE(busy, nullptr) << "shown:" << program->Shown();

        SessionQuery query(main);
        EXPECT_EQ(query.Answer(kPollTimeoutMs), FALSE);
        ASSERT_TRUE(::IsWindowVisible(busy)) << "the box closed before the query was answered";
        EXPECT_EQ(program->Find(MessageBoxWindow(kSaveChanges)), nullptr);

        // A close request from another program waits for the box as the log-off does.
        EXPECT_TRUE(Send(main, WM_CLOSE)) << "the close request is not answered";
        EXPECT_TRUE(program->Running() && ::IsWindow(main)) << "the program closed under the box";
        EXPECT_TRUE(::IsWindowVisible(busy)) << "the close request ended the box";
        EXPECT_EQ(program->Find(MessageBoxWindow(kSaveChanges)), nullptr)
            << "the question came over the box";

        if (c.forceTheEnd) {
            ::RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kProfileKey) + "\\Frame").c_str());
            ASSERT_TRUE(Send(main, WM_ENDSESSION, TRUE, ENDSESSION_CRITICAL));
            EXPECT_NE(ProfileValue("Frame", "Top"), "") << "the placement was not kept";
            EXPECT_TRUE(program->Running());
            EXPECT_TRUE(::IsWindow(main));
        }
        ASSERT_TRUE(Answer(busy, c.dismiss) || !::IsWindowVisible(busy));
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
}

// An open menu is no work of the program's: the query closes it, as a click elsewhere would, and
// is answered as the idle program answers it: at once with nothing to save, with the question
// over the frame with unsaved work.
TEST_F(ProgramEndSession, AMenuLeftOpenClosesForTheQueryWhichIsAnsweredAsIdle)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    struct Menu {
        const char* name;
        bool (*point)(HWND main, POINT& at);
        WindowMatch shown;
    } menus[] = {
        {"the File menu", FileTitle, {"XTPPopupBarWindow", "", {}}},
        {"the toolbar's drop-down", ToolbarChevron, {"XTPPopupBarWindow", "", {}}},
        {"the system menu", CaptionIcon, {"#32768", "", {}}},
    };
    const auto open = [&](const Menu& m) {
        POINT at{};
        EXPECT_TRUE(m.point(main, at));
        Mouse(at, MOUSEEVENTF_LEFTDOWN);
        Mouse(at, MOUSEEVENTF_LEFTUP);
        HWND menu = program->WaitFor(m.shown, kPollTimeoutMs);
        EXPECT_NE(menu, nullptr) << "the menu did not open; shown:" << program->Shown();
        return menu;
    };
    for (const Menu& m : menus) {
        SCOPED_TRACE(std::string(m.name) + ", nothing to save");
        HWND menu = open(m);
        ASSERT_NE(menu, nullptr);
        SessionQuery query(main);
        EXPECT_EQ(query.Answer(kPollTimeoutMs), TRUE);
        EXPECT_LT(query.Ms(), 500u);
        EXPECT_TRUE(Poll([&] { return !::IsWindowVisible(menu); }, kPollTimeoutMs))
            << "the menu stayed open";
        ExpectOnlyTheMainWindow();
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    ASSERT_NO_FATAL_FAILURE(OpenEmptyTemplate(PathIn("menus.zelim")));
    for (const Menu& m : menus) {
        SCOPED_TRACE(std::string(m.name) + ", unsaved work");
        HWND menu = open(m);
        ASSERT_NE(menu, nullptr);
        SessionQuery query(main);
        HWND box = Question(query);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(::IsWindowVisible(menu)) << "the question came over the open menu";
        ASSERT_TRUE(Answer(box, IDCANCEL));
        EXPECT_EQ(query.Answer(), FALSE);
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        EXPECT_TRUE(program->Running());
    }
}

// The layered save of a bracket of sixteen megapixels runs for seconds, from the tone-mapped
// image and after the effect render: its box shows from the start to the last byte written, and
// the query, sent while the layers are written, is refused at once, with the box up and no
// question. When the box goes, the file is whole.
TEST_F(ProgramEndSession, ALongLayeredSaveRefusesTheQueryAtOnceAndKeepsItsBoxToTheEnd)
{
    constexpr int kWidth = 4900, kHeight = 3300;
    // The layered kind, as the last save chose it: the options dialog starts there.
    WriteTree({{std::string(kProfileKey) + "\\EXIF\\Type",
                {REG_DWORD, std::string("\3\0\0\0", 4)}}});
    ASSERT_NO_FATAL_FAILURE(Start(true));
    std::vector<std::string> shots;
    for (int i = 0; i < 3; ++i)
        shots.push_back(
            WriteScene("b" + std::to_string(i) + ".jpg", kWidth, kHeight, 0, 0, 0.5 + 0.4 * i));
    ASSERT_NO_FATAL_FAILURE(DropImages(shots));

    const struct {
        const char* name;
        UINT command;
        const char* file;
    } cases[] = {{"the tone-mapped image", kSaveToneMapped, "tonemapped.psd"},
                 {"the effect image", kSaveFinalEffect, "effects.psd"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::PostMessageA(main, WM_COMMAND, c.command, 0);
        HWND options = program->WaitFor(Dialog("Save Final Image", {kLayeredPsdRadio, {}, {}}),
                                        kStepTimeoutMs);
        ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
        DWORD_PTR checked = 0;
        ASSERT_TRUE(::SendMessageTimeoutA(::GetDlgItem(options, kLayeredPsdRadio), BM_GETCHECK, 0,
                                          0, 0, kStepTimeoutMs, &checked));
        ASSERT_EQ(checked, DWORD_PTR(BST_CHECKED)) << "another kind than the layered one";
        ASSERT_TRUE(Answer(options, IDOK, kStepTimeoutMs));
        HWND dialog = program->WaitFor(FileDialogWindow("Save Final Image"), kStepTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
        const std::string path = PathIn(c.file);
        ASSERT_TRUE(AnswerFileDialog(dialog, path, kStepTimeoutMs));

        HWND box = program->WaitFor(ProgressBoxWindow("Processing Full Image"), kStepTimeoutMs);
        ASSERT_NE(box, nullptr) << "the save shows no box; shown:" << program->Shown();
        // Past the render's fifth of the bar: the writer's own rows are going out.
        ASSERT_TRUE(WaitForTheWrite(box, 30)) << "the box went before the layers were written";
        SessionQuery query(main, box);
        EXPECT_EQ(query.Answer(), FALSE);
        EXPECT_LT(query.Ms(), 1000u) << "the query waited for the save";
        EXPECT_TRUE(query.WatchedShown())
            << "the box was not shown when the query was answered, after " << query.Ms()
            << " ms; it exists: " << query.WatchedExists();
        EXPECT_EQ(program->Find(MessageBoxWindow(kSaveChanges)), nullptr);

        // Looked at as soon as the box goes: a file written after its box closed is not there
        // yet, or not whole.
        ASSERT_TRUE(Poll([&] { return !::IsWindow(box) || !::IsWindowVisible(box); },
                         kStepTimeoutMs))
            << "the box stays";
        std::string why;
        EXPECT_TRUE(CompleteLayeredPsd(path, kWidth, kHeight, 4, why)) << why;
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
    }
    EXPECT_EQ(program->CloseUnsaved(main), 0);
}

// A save of another kind from the Effects step, on a bracket of sixteen megapixels: the full-size
// effect render and the PNG coding run for seconds under one box that comes at once and stays up
// to the last byte. The log-off query, sent while the file is written, is refused within half a
// second with the box shown. Cancel pressed while the file is written stops the save: the file
// that stood under the name stays as it was, no temporary is left, and nothing is told.
TEST_F(ProgramEndSession, AnEffectsSaveOfAnotherKindKeepsItsBoxToTheLastByteAndItsCancelWorks)
{
    constexpr int kWidth = 4900, kHeight = 3300;
    // "Other file types", as the last save chose it: the options dialog starts there.
    WriteTree({{std::string(kProfileKey) + "\\EXIF\\Type",
                {REG_DWORD, std::string("\1\0\0\0", 4)}}});
    ASSERT_NO_FATAL_FAILURE(Start(true));
    std::vector<std::string> shots;
    for (int i = 0; i < 3; ++i)
        shots.push_back(
            WriteScene("e" + std::to_string(i) + ".jpg", kWidth, kHeight, 0, 0, 0.5 + 0.4 * i));
    ASSERT_NO_FATAL_FAILURE(DropImages(shots));
    const std::string earlier = "an earlier file";
    const std::string pngEnd("IEND\xAE\x42\x60\x82", 8);

    const struct {
        const char* file;
        bool cancel;
    } cases[] = {{"effects.png", false}, {"cancelled.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = PathIn(c.file);
        if (c.cancel)
            std::ofstream(path, std::ios::binary) << earlier;
        ::PostMessageA(main, WM_COMMAND, kSaveFinalEffect, 0);
        HWND options = program->WaitFor(Dialog("Save Final Image", {kOtherTypesRadio, {}, {}}),
                                        kStepTimeoutMs);
        ASSERT_NE(options, nullptr) << "shown:" << program->Shown();
        DWORD_PTR checked = 0;
        ASSERT_TRUE(::SendMessageTimeoutA(::GetDlgItem(options, kOtherTypesRadio), BM_GETCHECK, 0,
                                          0, 0, kStepTimeoutMs, &checked));
        ASSERT_EQ(checked, DWORD_PTR(BST_CHECKED)) << "another kind than the other types";
        ASSERT_TRUE(Answer(options, IDOK, kStepTimeoutMs));
        HWND dialog = program->WaitFor(FileDialogWindow("Save Final Image"), kStepTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "shown:" << program->Shown();
        HWND name = FileNameBox(dialog);
        ASSERT_NE(name, nullptr);
        ::SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       (LPARAM)::GetDlgItem(dialog, IDOK));
        if (c.cancel) {
            // The file dialog's own question before it lets an existing file be replaced.
            HWND replace = program->WaitFor(Dialog("Save Final Image", {IDYES, "Button", {}}),
                                            kStepTimeoutMs);
            ASSERT_NE(replace, nullptr) << "shown:" << program->Shown();
            ASSERT_TRUE(Answer(replace, IDYES, kStepTimeoutMs));
        }
        ASSERT_TRUE(WaitUntilGone(dialog, kStepTimeoutMs));
        const DWORD named = ::GetTickCount();

        HWND box = program->WaitFor(ProgressBoxWindow("Processing Full Image"), kStepTimeoutMs);
        ASSERT_NE(box, nullptr) << "the save shows no box; shown:" << program->Shown();
        ASSERT_TRUE(Poll([&] { return ::IsWindowVisible(box) || !::IsWindow(box); },
                         kStepTimeoutMs));
        EXPECT_LT(::GetTickCount() - named, 1000u) << "the box came late";
        ASSERT_TRUE(WaitForTheWrite(box, 30)) << "the box went before the file was written";
        EXPECT_EQ(TextOf(::GetDlgItem(box, IDC_PROGRESS_LABEL)), "Saving:");
        EXPECT_EQ(TextOf(::GetDlgItem(box, IDC_PROGRESS_STATUS)), c.file);
        if (c.cancel) {
            HWND cancel = ::GetDlgItem(box, IDCANCEL);
            ASSERT_NE(cancel, nullptr);
            ::PostMessageA(cancel, BM_CLICK, 0, 0);
        } else {
            SessionQuery query(main, box);
            EXPECT_EQ(query.Answer(), FALSE);
            EXPECT_LT(query.Ms(), 500u) << "the query waited for the write";
            EXPECT_TRUE(query.WatchedShown())
                << "the box was not shown when the query was answered, after " << query.Ms()
                << " ms";
            EXPECT_EQ(program->Find(MessageBoxWindow(kSaveChanges)), nullptr);
        }

        // Looked at as soon as the box goes: a file written after its box closed is not there
        // yet, or not whole.
        ASSERT_TRUE(Poll([&] { return !::IsWindow(box) || !::IsWindowVisible(box); },
                         kStepTimeoutMs))
            << "the box stays";
        const std::string bytes = FileText(path);
        if (c.cancel) {
            EXPECT_EQ(bytes, earlier) << "the earlier file was touched";
        } else {
            ASSERT_GT(bytes.size(), size_t(1000));
            EXPECT_EQ(bytes.substr(0, 4), "\x89PNG");
            EXPECT_EQ(bytes.substr(bytes.size() - pngEnd.size()), pngEnd) << "not whole";
        }
        EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        EXPECT_EQ(program->Find(MessageBoxWindow("Error")), nullptr) << "shown:" << program->Shown();
    }
    EXPECT_EQ(program->CloseUnsaved(main), 0);
}

// A box that waits, hidden, behind another program holds the main window enabled, as only then can
// a window manager's activation (its taskbar, Alt+Tab) bring the program back, yet the main window
// stays shut out: the log-off query and a close request are refused, and a click on one of its
// buttons brings the box up and does nothing else. Either way back, the box is in front and Escape
// ends it.
TEST_F(ProgramEndSession, ABoxWaitingBehindAnotherProgramKeepsTheMainWindowShutOut)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(OpenEmptyTemplate(PathIn("look.zelim")));
    HWND addImages = FindControl(main, kAddImages);
    ASSERT_NE(addImages, nullptr);
    OtherProgram other;
    ASSERT_NE(other.hwnd, nullptr);
    ::SetWindowPos(other.hwnd, nullptr, 700, 500, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"a click on a button of the main window", [&] { SendLeftClick(CentreOf(addImages)); }},
        // What the system does when a window manager activates a window: it drops the request
        // for a disabled window, else asks the window as a click on its menu would and, unless
        // refused, brings it to the front.
        {"a window manager's activation of the main window",
         [&] {
             ASSERT_TRUE(::IsWindowEnabled(main)) << "the system drops the activation of a disabled window";
             DWORD_PTR answer = 0;
             ASSERT_TRUE(::SendMessageTimeoutA(main, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(main),
                                               MAKELPARAM(HTMENU, WM_LBUTTONDOWN), 0, kStepTimeoutMs, &answer));
             ASSERT_TRUE(answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT);
             ::SetForegroundWindow(main);
         }},
    };
    for (const auto& [name, comeBack] : ways) {
        SCOPED_TRACE(name);
        ::SetForegroundWindow(other.hwnd);
        ASSERT_TRUE(Poll([&] { return ::GetForegroundWindow() == other.hwnd; }, 10000))
            << "the other program did not come in front";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        ::PostMessageA(main, WM_COMMAND, kAbout, 0);
        HWND box = nullptr;
        ASSERT_TRUE(Poll([&] { return (box = ::FindWindowA(kDialogClass, kAboutCaption)) != nullptr; }))
            << "no About box, shown or waiting";
        // Found as soon as it is made: it shows, or waits holding the main window open, a moment later.
        Poll([&] { return ::IsWindowVisible(box) || ::IsWindowEnabled(main); });
        EXPECT_FALSE(::IsWindowVisible(box)) << "the box came over the other program";
        EXPECT_TRUE(::IsWindowEnabled(main)) << "a window manager cannot bring back a disabled window";

        SessionQuery query(main);
        EXPECT_EQ(query.Answer(), FALSE) << "the log-off was let through under the box";
        EXPECT_TRUE(Send(main, WM_CLOSE));
        EXPECT_TRUE(program->Running() && ::IsWindow(main)) << "the program closed under the box";
        ASSERT_TRUE(::IsWindow(box)) << "the close request ended the box";

        comeBack();
        EXPECT_TRUE(Poll([&] { return ::IsWindowVisible(box) && ::GetForegroundWindow() == box; }, kStepTimeoutMs))
            << "the box did not come up; in front: \"" << Title(::GetForegroundWindow()) << "\"";
        EXPECT_FALSE(::IsWindowEnabled(main)) << "the main window takes input under the box";
        SendKey(VK_ESCAPE);
        EXPECT_TRUE(Poll([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, kStepTimeoutMs))
            << "Escape did not reach the box";
        ASSERT_NO_FATAL_FAILURE(WaitIdle());
        // Nothing that the click could have opened.
        ExpectOnlyTheMainWindow();
        EXPECT_TRUE(::IsWindowEnabled(main));
    }
}

// A query during Print Preview ends the preview as Escape does, the frame's panes back, and only
// then asks.
TEST_F(ProgramEndSession, TheQueryDuringPrintPreviewEndsItThenAsks)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(OpenEmptyTemplate(PathIn("look.zelim")));
    HWND addImages = FindControl(main, kAddImages);
    ASSERT_NE(addImages, nullptr);
    ::PostMessageA(main, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    HWND preview = WaitForChild(main, {0, {}, "Print Preview"});
    ASSERT_NE(preview, nullptr) << "shown:" << program->Shown();
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    ASSERT_FALSE(::IsWindowVisible(addImages)) << "the preview leaves the panes shown";

    SessionQuery query(main);
    HWND box = Question(query);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(::IsWindow(preview)) << "the question came over the preview";
    EXPECT_TRUE(::IsWindowVisible(addImages)) << "the panes did not come back";
    ASSERT_TRUE(Answer(box, IDCANCEL));
    EXPECT_EQ(query.Answer(), FALSE);
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    EXPECT_TRUE(::IsWindowVisible(addImages));
    EXPECT_EQ(program->CloseUnsaved(main), 0);
}

// The end of the session after No: before the program answers the end, the window placement, the
// pane layout and the recent files are in the profile, as a normal exit leaves them; the program
// then ends without another question, the project unsaved.
TEST_F(ProgramEndSession, TheEndKeepsTheSettingsBeforeItIsAnsweredAndEndsTheProgram)
{
    for (const char* section : {"Frame", "Recent File List", kNormalLayout})
        ::RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kProfileKey) + "\\" + section).c_str());
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const std::string look = PathIn("look.zelim");
    ASSERT_NO_FATAL_FAILURE(OpenEmptyTemplate(look));
    // A placement of the test's own, so that what is kept is seen to be now.
    ::ShowWindowAsync(main, SW_SHOWNORMAL);
    ASSERT_TRUE(Poll([&] { return !::IsZoomed(main); })) << "the window stays maximized";
    ::SetWindowPos(main, nullptr, 37, 41, 900, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_NO_FATAL_FAILURE(WaitIdle());
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(::GetWindowPlacement(main, &placement));
    ASSERT_EQ(placement.showCmd, UINT(SW_SHOWNORMAL));
    const RECT placed = placement.rcNormalPosition;
    ASSERT_EQ(placed.left, 37);

    SessionQuery query(main);
    HWND box = Question(query);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Answer(box, IDNO));
    ASSERT_EQ(query.Answer(), TRUE);
    ASSERT_TRUE(Send(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF));
    EXPECT_EQ(ProfileValue("Frame", "Left"), std::to_string(placed.left));
    EXPECT_EQ(ProfileValue("Frame", "Top"), std::to_string(placed.top));
    EXPECT_EQ(ProfileValue("Frame", "Right"), std::to_string(placed.right));
    EXPECT_EQ(ProfileValue("Frame", "Bottom"), std::to_string(placed.bottom));
    EXPECT_EQ(ProfileValue("Frame", "Status"), std::to_string(SW_SHOWNORMAL));
    EXPECT_TRUE(HasKey(kNormalLayout)) << "the pane layout was not kept";
    EXPECT_EQ(_stricmp(ProfileValue("Recent File List", "File1").c_str(), look.c_str()), 0)
        << ProfileValue("Recent File List", "File1");

    EXPECT_EQ(program->WaitForExit(kPollTimeoutMs), 0) << "shown:" << program->Shown();
    EXPECT_TRUE(FileText(look).empty()) << "No wrote the template";
}
