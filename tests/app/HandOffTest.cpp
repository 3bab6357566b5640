// Sending the result: the exchange file, the sibling's files, the send-to entries and their
// failures, with the shell recorded and the temporary folder chosen by the test.
#include "tests/app/DocFakes.h"

#include "app/CShellReg.h"
#include "app/HandOff.h"
#include "app/SendToList.h"
#include "tests/support/ArchiveBytes.h"
#include "platform/base/WriteProgress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#if !defined(_WIN32)
#include <unistd.h>
#else
#include <process.h>
#endif

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

// A file that is missing or cannot be opened gives an empty vector, not an error, so the
// comparison with the expected bytes is what fails.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Null removes the variable on both platforms: the Windows runtime deletes a variable that is set
// to an empty string, while elsewhere unsetenv is needed for it.
void SetTempVariable(const char* value)
{
#if defined(_WIN32)
    _putenv_s("TMP", value ? value : "");
#else
    if (value)
        setenv("TMPDIR", value, 1);
    else
        unsetenv("TMPDIR");
#endif
}

// A temporary folder of exactly 20 characters, its final separator included, made the
// system's temporary folder while the object lives.
class TwentyCharTempFolder {
public:
    TwentyCharTempFolder()
    {
        // The old value is copied into a string because the pointer from getenv need not survive
        // the change of the environment made below. The flag keeps a variable that was unset apart
        // from one that was set but empty.
        const char* old = std::getenv(kVariable);
        m_had = old != nullptr;
        m_old = old ? old : "";
        char name[32];
#if defined(_WIN32)
        // The process number is padded with zeros to a fixed width, so the length does not depend
        // on it: 3 + 2 + 14 + 1 = 20 characters.
        std::snprintf(name, sizeof name, "C:\\zh%014d\\", int(_getpid()));
#else
        // "/tmp/zh" is 7 characters, the padded number 12 and the final slash 1, again 20 in all.
        std::snprintf(name, sizeof name, "/tmp/zh%012d/", int(getpid()));
#endif
        path = name;
        fs::create_directories(path);
        // The folder is created before the variable points at it, so code that asks for the
        // temporary folder finds one that exists.
        SetTempVariable(path.c_str());
    }
    ~TwentyCharTempFolder()
    {
        // The environment is put back before the folder goes, so the variable does not name a
        // deleted folder. The removal takes an error code because a destructor must not throw when
        // a file in the folder is still held open.
        SetTempVariable(m_had ? m_old.c_str() : nullptr);
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;

private:
#if defined(_WIN32)
    static constexpr const char* kVariable = "TMP";
#else
    static constexpr const char* kVariable = "TMPDIR";
#endif
    bool m_had = false;
    std::string m_old;
};

// A string as the files hold it: one length byte, then the characters without a terminator. The
// length is cut to a byte, so this serves only strings shorter than 256 characters; one of exactly
// 256 would get the length 0.
Bytes ArchiveString(const std::string& s)
{
    Bytes b{BYTE(s.size())};
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

// Lowest byte first, whatever the byte order of the machine. 111111 is 0x0001B207 and becomes 07
// B2 01 00. The cast to unsigned keeps the shift well defined for negative values.
void AppendI32(Bytes& b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(BYTE(uint32_t(v) >> (8 * i)));
}

TEST(CShellRegTest, FileLayoutAndKeys)
{
    const std::string path = DocTempPath("reg.quorrel");
    CShellReg empty;
    ASSERT_TRUE(empty.Save(path.c_str()));
    // A register without pairs is still a complete file: the number 111111, the title, a count of
    // 0 and a closing 0. That is 4 + (1 + 25) + 4 + 4 = 38 bytes.
    Bytes expected;
    AppendI32(expected, 111111);
    const Bytes title = ArchiveString("Kestrelvane File Exchange");
    expected.insert(expected.end(), title.begin(), title.end());
    AppendI32(expected, 0);
    AppendI32(expected, 0);
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(expected.size(), 38u);

    CShellReg reg;
    // Keys are put in capitals and values keep their case, which the mixed spellings here tell
    // apart. The number and the integer of a pair added this way stay 0.
    reg.AddPair("input", "C:\\Temp\\Pic.bmp");
    reg.AddPair("MiXed", "KeepS Case");
    ASSERT_EQ(reg.Entries.GetSize(), 2);
    auto* first = static_cast<ShellRegEntry*>(reg.Entries[0]);
    auto* second = static_cast<ShellRegEntry*>(reg.Entries[1]);
    EXPECT_STREQ(first->Key, "INPUT");
    EXPECT_STREQ(first->Value, "C:\\Temp\\Pic.bmp");
    EXPECT_STREQ(second->Key, "MIXED");
    EXPECT_STREQ(second->Value, "KeepS Case");
    EXPECT_EQ(first->Number, 0.0);
    EXPECT_EQ(second->Integer, 0);
    reg.RemoveAll();
    EXPECT_EQ(reg.Entries.GetSize(), 0);

    // A file that cannot be created: nothing written, FALSE.
    EXPECT_FALSE(reg.Save((path + ".missing/x.quorrel").c_str()));
    std::remove(path.c_str());
}

TEST(HandOffPaths, TempFilePaths)
{
    // A separator goes in even after an empty folder, and one that already ends the folder is not
    // doubled.
    EXPECT_STREQ(JoinTempFilePath("", "a.bmp"), "\\a.bmp");
    EXPECT_STREQ(JoinTempFilePath("C:\\t", "a.bmp"), "C:\\t\\a.bmp");
    EXPECT_STREQ(JoinTempFilePath("C:\\t\\", "a.bmp"), "C:\\t\\a.bmp");
    // The folder's path ends in its separator, so the file name must follow it directly.
    TwentyCharTempFolder temp;
    EXPECT_EQ(std::string(MakeTempFilePath("zelimoutp.bmp")), temp.path + "zelimoutp.bmp");
}

TEST(HandOffPaths, RefusedStartsAreExplainedByTheShellsAnswer)
{
    std::vector<std::string> texts;
    // ShellExecute reports a refusal by a value of 32 or less, so 32 is the last answer that needs
    // a text.
    for (INT_PTR answer : {0, 2, 3, 5, 8, 11, 26, 27, 28, 29, 30, 31, 32}) {
        SCOPED_TRACE(answer);
        const std::string text(ShellErrorText(answer));
        EXPECT_FALSE(text.empty());
        // The system's own text for code 0 says that the operation completed successfully, which
        // would be wrong for a start that was refused.
        EXPECT_EQ(text.find("successfully"), std::string::npos);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        // Comparing with the texts gathered so far covers each pair of answers once, so no two
        // refusals read the same.
        for (const std::string& other : texts)
            EXPECT_NE(text, other);
        texts.push_back(text);
    }
}

// A document in the given step with a 4 x 3 result of known colours.
class HandOff : public DocFixture {
protected:
    // Runs before each test, and once more within OutputThatCannotBeWrittenStartsNothing to get a
    // fresh document after its result was freed. It must therefore work when called a second time
    // on the same fixture.
    void SetUp() override
    {
        DocFixture::SetUp();
        InstallSendToHooks(GetDocWindows(), list);
        doc = MakeDoc();
        doc->AddInputFile(nullptr, "C:\\in\\a.jpg", 0.0, "");
        // With no work marked as due, the result filled in below is what a send finds, and nothing
        // has to be computed from the input, which is only a name here.
        doc->NeedReload = doc->NeedRealign = doc->NeedNewHDR = doc->NeedToneMap = 0;
        doc->Step = kStepToneMap;
        CQuickBitmap& result = doc->ToneMapper.ToneMappedResult;
        result.Create(4, 3);
        // Red follows x and green follows y with different factors, so each of the 12 pixels has
        // its own colour and a mirrored, swapped or shifted picture shows. Pixel (3, 2), for
        // example, is 120, 120, 200.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                result.SetPixel(x, y, 40.0 * x, 60.0 * y, 200.0);
    }
    // Reads the file back and compares exact values, so it suits only files written without loss.
    // The pixels are walked as three bytes each, top row first, with no padding between rows. A
    // failed ASSERT leaves only this helper: the calling test goes on.
    void ExpectResultIn(const std::string& path)
    {
        CISImageEx back;
        ASSERT_EQ(back.LoadFile(path.c_str(), kFileTypeNone, 0), kImageOk) << path;
        ASSERT_EQ(back.Width, 4u);
        ASSERT_EQ(back.Height, 3u);
        const BYTE* p = back.GetPixels();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x, p += 3) {
                EXPECT_EQ(p[0], 40 * x) << x << "," << y;
                EXPECT_EQ(p[1], 60 * y) << x << "," << y;
                EXPECT_EQ(p[2], 200) << x << "," << y;
            }
    }
    // An existing file named as the program (the start itself is recorded).
    std::string MakeProgram(const std::string& folder, const char* name)
    {
        fs::create_directories(folder);
        const std::string path = (fs::path(folder) / name).string();
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // the path is returned. It has to exist because a send to a missing program stops before
        // the shell is asked.
        std::ofstream(path) << "MZ";
        return path;
    }
    // The tests add their program paths and menu labels here in pairs. Declared before doc, it is
    // destroyed after the document whose send commands use it.
    SendToList list;
    std::unique_ptr<CZELIMDoc> doc;
};

TEST_F(HandOff, QuorrelixGetsTheImageAndTheExchangeFile)
{
    // The folder must be in place before the send asks for a temporary path, and its fixed length
    // is what makes the byte count at the end of the test a constant.
    TwentyCharTempFolder temp;
    ShellRecorder shellCalls;
    // An invented handle that is only compared: it shows that the main window is handed to the
    // shell as the owner.
    shell.mainWindow = reinterpret_cast<HWND>(0x1234);
    doc->OnSendToCompanion();
    const std::string image = temp.path + "zelimoutp.bmp";
    const std::string exchange = temp.path + "qrlxoutput.quorrel";
    ExpectResultIn(image);

    Bytes expected;
    AppendI32(expected, 111111);
    for (const Bytes& part : {ArchiveString("Kestrelvane File Exchange")})
        expected.insert(expected.end(), part.begin(), part.end());
    AppendI32(expected, 4);
    // INPUT and OUTPUT name the same picture, and the order of the pairs in the file counts, since
    // the bytes are compared as a whole.
    const std::pair<const char*, std::string> entries[] = {
        {"INPUT", image}, {"OUTPUT", image}, {"HOST", "ZELIM 6"}, {"ONEWAY", "yes"}};
    for (const auto& [key, value] : entries) {
        const Bytes k = ArchiveString(key), v = ArchiveString(value);
        expected.insert(expected.end(), k.begin(), k.end());
        expected.insert(expected.end(), v.begin(), v.end());
        // After its two strings each entry carries an eight-byte floating-point number and a
        // four-byte integer, both zero.
        expected.insert(expected.end(), 8, 0);  // 0.0
        AppendI32(expected, 0);
    }
    AppendI32(expected, 0);
    const Bytes written = ReadAll(exchange);
    EXPECT_EQ(written, expected);
    // The image path has 20 + 13 = 33 characters, so the INPUT entry takes (1 + 5) + (1 + 33) + 8
    // + 4 = 52 bytes. OUTPUT is one letter longer and takes 53.
    EXPECT_EQ(written.size(), 191u);  // 4 + 26 + 4 + 52 + 53 + 25 + 23 + 4

    ASSERT_EQ(shellCalls.calls.size(), 1u);
    const ShellRequest& call = shellCalls.calls[0];
    EXPECT_EQ(call.owner, reinterpret_cast<HWND>(0x1234));
    EXPECT_STREQ(call.verb, "open");
    // The exchange file itself is opened, in quotes and without parameters, so it is the shell's
    // association for its extension that picks the program.
    EXPECT_EQ(std::string(call.file), "\"" + exchange + "\"");
    EXPECT_TRUE(call.parameters.IsEmpty());
    EXPECT_EQ(call.show, kShowWindow);
    EXPECT_TRUE(questions.texts.empty());
}

TEST_F(HandOff, QuorrelixWithoutAnAssociationCannotConnect)
{
    TwentyCharTempFolder temp;
    struct Case {
        INT_PTR answer;
        // Only 31 (no association) and 27 (incomplete association) bring up the message. Other
        // refusals such as 2 and 0 stay silent here, unlike in a send to a listed program, and 42
        // counts as started.
        bool message;
    } cases[] = {{31, true}, {27, true}, {42, false}, {2, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        questions.texts.clear();
        ShellRecorder shellCalls(c.answer);
        doc->SendToQuorrelix();
        ASSERT_EQ(questions.texts.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(questions.texts[0],
                      "Cannot Connect!\nThere is no application associated with the Quorrel "
                      "filename extension.\nYou need to install Quorrelix from kestrelvane and "
                      "run it at least once.");
        }
    }
}

TEST_F(HandOff, SendToProgramPassesTheQuotedBitmapPath)
{
    TwentyCharTempFolder temp;
    // The space in the folder name matters: the program's path goes to the shell without quotes,
    // while the picture's path, passed as a parameter, is quoted.
    const std::string program = MakeProgram(temp.path + "my tools", "viewer.exe");
    list.ProgramPaths.Add(program.c_str());
    list.MenuLabels.Add("Viewer");
    ShellRecorder shellCalls;
    // The first command stands for entry 0 of the list, and the following numbers for the
    // following entries.
    doc->OnSendTo(kSendToFirstCommand);
    ASSERT_EQ(shellCalls.calls.size(), 1u);
    const ShellRequest& call = shellCalls.calls[0];
    EXPECT_EQ(call.owner, nullptr);
    EXPECT_STREQ(call.verb, "open");
    EXPECT_EQ(std::string(call.file), program);
    EXPECT_EQ(std::string(call.parameters), "\"" + temp.path + "zelimoutput.bmp\"");
    EXPECT_EQ(call.show, kShowNormal);
    ExpectResultIn(temp.path + "zelimoutput.bmp");
    EXPECT_TRUE(questions.texts.empty());

    // The effects step renders the layer stack at full size for the send.
    doc->Step = kStepEffects;
    // Without this the check below could read the file left by the first send and pass even if the
    // second wrote nothing.
    fs::remove(temp.path + "zelimoutput.bmp");
    doc->OnSendTo(kSendToFirstCommand);
    EXPECT_EQ(shellCalls.calls.size(), 2u);
    ExpectResultIn(temp.path + "zelimoutput.bmp");
}

TEST_F(HandOff, TheSiblingIsChosenByItsFileName)
{
    TwentyCharTempFolder temp;
    // The name is found in any case of letters and also as part of a longer name, as the last two
    // rows show, but it must not begin the path. A bare "corvanel.exe" is therefore treated as an
    // ordinary program.
    struct Case {
        const char* name;
        bool inFolder;
        bool sibling;
    } cases[] = {
        {"CORVANEL.EXE", true, true},
        {"corvanel.exe", true, true},
        {"corvanel.exe", false, false},  // no folder: the name starts the path
        {"corvanel.exe.bak", true, true},
        {"notcorvanel.exe", true, true},
    };
    const fs::path oldDir = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.inFolder ? " in a folder" : " alone"));
        // The outputs of the previous case are removed, because the checks below also rely on the
        // files of the other kind of send being absent.
        fs::remove(temp.path + "crvltemp.000");
        fs::remove(temp.path + "crvltemp.001");
        fs::remove(temp.path + "zelimoutput.bmp");
        const std::string folder = temp.path + "sibling";
        std::string program = MakeProgram(folder, c.name);
        if (!c.inFolder) {
            // The bare name has to lead to an existing file, or the send would stop at the missing
            // program, so the case runs from inside the folder.
            fs::current_path(folder);
            program = c.name;
        }
        list.ProgramPaths.RemoveAll();
        list.MenuLabels.RemoveAll();
        list.ProgramPaths.Add(program.c_str());
        list.MenuLabels.Add("Sibling");
        ShellRecorder shellCalls;
        // Two inputs with different names show which one is reported to the sibling: its archive
        // must name reference.jpg and not first.jpg.
        AddTestImage(*doc, 4, 3, 10, 0.0f, 0, "C:\\in\\first.jpg");
        AddTestImage(*doc, 4, 3, 20, 1.0f, 1, "C:\\in\\reference.jpg");
        doc->OnSendTo(kSendToFirstCommand);
        // Put back before the first ASSERT, so a failure cannot leave the process inside a folder
        // that is about to be deleted.
        fs::current_path(oldDir);
        doc->FreeSourceImages();
        ASSERT_EQ(shellCalls.calls.size(), 1u);
        if (c.sibling) {
            // The parameter is a pair of quotes with nothing between them. The sibling is not told
            // the picture's path on the command line but finds it in crvltemp.000.
            EXPECT_STREQ(shellCalls.calls[0].parameters, "\"\"");
            ExpectResultIn(temp.path + "crvltemp.001");
            // The archive is two strings, each behind its length byte: the path of the picture (20
            // + 12 = 32 characters, so the first byte is 32) and the path of the reference input.
            Bytes expected = ArchiveString(temp.path + "crvltemp.001");
            const Bytes reference = ArchiveString("C:\\in\\reference.jpg");
            expected.insert(expected.end(), reference.begin(), reference.end());
            EXPECT_EQ(ReadAll(temp.path + "crvltemp.000"), expected);
            EXPECT_FALSE(fs::exists(temp.path + "zelimoutput.bmp"));
        } else {
            EXPECT_EQ(std::string(shellCalls.calls[0].parameters),
                      "\"" + temp.path + "zelimoutput.bmp\"");
            EXPECT_FALSE(fs::exists(temp.path + "crvltemp.000"));
        }
    }
}

TEST_F(HandOff, MissingProgramsAndEntriesStartNothing)
{
    TwentyCharTempFolder temp;
    list.ProgramPaths.Add((temp.path + "gone.exe").c_str());
    list.MenuLabels.Add("Gone");
    ShellRecorder shellCalls;
    doc->OnSendTo(kSendToFirstCommand);
    // The list holds one entry, so the index 5 is past its end. The message then ends after its
    // line break, with no path.
    doc->OnSendTo(kSendToFirstCommand + 5);  // no such entry: an empty path
    ASSERT_EQ(questions.texts.size(), 2u);
    EXPECT_EQ(questions.texts[0],
              "Error\nThe destination EXE file doesn't exist\n" + temp.path + "gone.exe");
    EXPECT_EQ(questions.texts[1], "Error\nThe destination EXE file doesn't exist\n");
    EXPECT_TRUE(shellCalls.calls.empty());
    // The program is looked for before the picture is written, so a send that cannot start leaves
    // no file behind.
    EXPECT_FALSE(fs::exists(temp.path + "zelimoutput.bmp"));
}

TEST_F(HandOff, ARefusedStartIsExplained)
{
    TwentyCharTempFolder temp;
    list.ProgramPaths.Add(MakeProgram(temp.path + "p", "p.exe").c_str());
    list.MenuLabels.Add("P");
    // Even 31, which has a message of its own when sending to Quorrelix, is explained here by the
    // general text for the answer.
    for (INT_PTR answer : {2, 5, 31}) {
        SCOPED_TRACE(answer);
        questions.texts.clear();
        ShellRecorder shellCalls(answer);
        doc->OnSendTo(kSendToFirstCommand);
        ASSERT_EQ(questions.texts.size(), 1u);
        EXPECT_EQ(questions.texts[0], "Error\n" + std::string(ShellErrorText(answer)));
    }
}

TEST_F(HandOff, OutputThatCannotBeWrittenStartsNothing)
{
    TwentyCharTempFolder temp;
    list.ProgramPaths.Add(MakeProgram(temp.path + "p", "p.exe").c_str());
    list.MenuLabels.Add("P");
    list.ProgramPaths.Add(MakeProgram(temp.path + "p", "corvanel.exe").c_str());
    list.MenuLabels.Add("Sibling");
    struct Case {
        const char* name;
        // A folder standing at the output's path keeps a file from being created there. The
        // subfolder put inside makes it non-empty, so a plain delete cannot clear it away either.
        const char* blocked;  // made a folder that cannot be replaced
        bool noResult;
        int command;          // 0: Quorrelix
        const char* oldFile;  // an old output that must not survive
    } cases[] = {
        {"send-to image", "zelimoutput.bmp", false, kSendToFirstCommand, nullptr},
        {"no result: the old image goes", nullptr, true, kSendToFirstCommand, "zelimoutput.bmp"},
        {"Quorrelix image", "zelimoutp.bmp", false, 0, nullptr},
        {"Quorrelix exchange file", "qrlxoutput.quorrel", false, 0, nullptr},
        {"sibling image", "crvltemp.001", false, kSendToFirstCommand + 1, nullptr},
        {"sibling archive", "crvltemp.000", false, kSendToFirstCommand + 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.texts.clear();
        if (c.blocked)
            fs::create_directories(temp.path + c.blocked + "/inside");
        if (c.oldFile)
            std::ofstream(temp.path + c.oldFile) << "previous send";
        // With the result freed there is nothing to write. The send must still delete the picture
        // of the previous send, or the other program could be given an outdated one.
        if (c.noResult)
            doc->ToneMapper.ToneMappedResult.Free();
        ShellRecorder shellCalls;
        if (c.command)
            doc->OnSendTo(c.command);
        else
            doc->OnSendToCompanion();
        EXPECT_TRUE(shellCalls.calls.empty());
        ASSERT_EQ(questions.texts.size(), 1u);
        // rfind from position 0 finds only a match at the very start, so this checks how the
        // message begins and leaves the path after it open.
        EXPECT_EQ(questions.texts[0].rfind("Error\nThe image for the other program could not be "
                                           "written to\n", 0), 0u);
        if (c.oldFile) {
            EXPECT_FALSE(fs::exists(temp.path + c.oldFile));
        }
        // Cleared so that the next case is stopped by its own blocked file and not by this one.
        if (c.blocked)
            fs::remove_all(temp.path + c.blocked);
        // The later cases need a result again, so that the blocked file is their only reason to
        // fail.
        if (c.noResult)
            SetUp();
    }
}

TEST_F(HandOff, NoInputsShowTheHintAndSendNothing)
{
    TwentyCharTempFolder temp;
    // Both the list of inputs and the step are set back, as in a document to which nothing has
    // been added. The result from SetUp is still there, yet neither send may use it.
    doc->ClearInputFiles();
    doc->Step = kStepFiles;
    list.ProgramPaths.Add(MakeProgram(temp.path + "p", "p.exe").c_str());
    list.MenuLabels.Add("P");
    ShellRecorder shellCalls;
    doc->OnSendTo(kSendToFirstCommand);
    doc->OnSendToCompanion();
    EXPECT_TRUE(shellCalls.calls.empty());
    EXPECT_EQ(view.LastNotice(), "You need to add some images first!");
    EXPECT_TRUE(Notified(kPaneFilesLeft, 14, 1));
    EXPECT_TRUE(questions.texts.empty());
}

}  // namespace

// The send's picture is made and written under the save's box, from the first step to the last
// byte, in the tone-mapping step and after the effect render; the box closes over the complete
// file. Its Cancel, while the picture is made or written, starts nothing, tells nothing and
// leaves no file for the other program.
TEST_F(HandOff, TheSentFileIsWrittenUnderTheSaveBoxWhoseCancelLeavesNoFile)
{
    TwentyCharTempFolder temp;
    // The writers look at the box at every report.
    struct EveryReportLooks {
        // The call returns the interval that was in force, and the destructor puts it back, also
        // when an ASSERT ends the test early. Other tests would otherwise inherit the zero
        // interval.
        std::chrono::milliseconds before = WriteProgress::SetLookInterval(std::chrono::milliseconds(0));
        ~EveryReportLooks() { WriteProgress::SetLookInterval(before); }
    } everyReport;
    // Large enough for the writer to report many times; the 4 x 3 picture of the fixture would
    // give hardly any chance to press Cancel midway.
    constexpr int kWidth = 900, kHeight = 600;
    CQuickBitmap& result = doc->ToneMapper.ToneMappedResult;
    result.Create(kWidth, kHeight);
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 5)
            result.SetPixel(x, y, x % 256, y % 256, 90.0);
    list.ProgramPaths.Add(MakeProgram(temp.path + "p", "p.exe").c_str());
    list.MenuLabels.Add("P");
    const struct {
        const char* name;
        int step;
        int command;  // 0: Quorrelix
        const char* file;
    } cases[] = {
        {"program, tone-mapping step", kStepToneMap, kSendToFirstCommand, "zelimoutput.bmp"},
        {"program, effects step", kStepEffects, kSendToFirstCommand, "zelimoutput.bmp"},
        {"Quorrelix, effects step", kStepEffects, 0, "zelimoutp.bmp"},
    };
    auto send = [&](int command) {
        if (command)
            doc->OnSendTo(command);
        else
            doc->OnSendToCompanion();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Step = c.step;
        const std::string path = temp.path + c.file;
        progress.log.clear();
        progress.boxes.looks = 0;
        // Holds the file's size at the moment the box closes, 0 if there is no file yet. If it
        // differs from the final size, the box closed too early.
        size_t atClose = 0;
        progress.boxes.onClose = [&] {
            atClose = fs::exists(path) ? size_t(fs::file_size(path)) : 0;
        };
        {
            // The recorder lives only for this send, so it is gone before the cancelled sends
            // below set up their own.
            ShellRecorder shellCalls;
            send(c.command);
            EXPECT_EQ(shellCalls.calls.size(), 1u);
        }
        // The callback refers to variables of this round of the loop, so it is taken off before
        // they go, and before an ASSERT can leave the test.
        progress.boxes.onClose = nullptr;
        ASSERT_TRUE(fs::exists(path));
        EXPECT_EQ(atClose, size_t(fs::file_size(path))) << "the box closed before the file was complete";
        ASSERT_GE(progress.log.size(), 3u);
        EXPECT_EQ(progress.log[0], "open Processing Full Image");
        // One box has to serve both the render and the write; a second opening would mean that
        // each had its own.
        EXPECT_EQ(std::count(progress.log.begin(), progress.log.end(), "open Processing Full Image"), 1);
        EXPECT_EQ(progress.log.back(), std::string("status ") + c.file);
        // The number of looks in an undisturbed send is the measure for the cancelled ones below.
        // With at least 4, half of it is 2 or more, so the second press falls later than the
        // first.
        const int looks = progress.boxes.looks;
        EXPECT_GE(looks, 4) << "the write did not look at Cancel as it went";
        EXPECT_TRUE(questions.texts.empty());

        // At the first look (after the render, where there is one) and in the middle of the write.
        for (const int press : {1, looks / 2}) {
            SCOPED_TRACE("Cancel at look " + std::to_string(press));
            // Only files directly in the folder go. The program in the subfolder "p" stays, since
            // the send would otherwise stop at the missing program.
            for (const auto& entry : fs::directory_iterator(temp.path))
                if (entry.is_regular_file())
                    fs::remove(entry.path());
            // Counted from zero again, so that the number of the press refers to this send alone.
            progress.boxes.looks = 0;
            progress.boxes.cancelAtLook = press;
            ShellRecorder shellCalls;
            send(c.command);
            // Set back at once, so the full send of the next case is not cancelled.
            progress.boxes.cancelAtLook = 0;
            // An equal count means that Cancel was the last look: no further step of the render or
            // the write asked again.
            EXPECT_EQ(progress.boxes.looks, press) << "the send went on after Cancel";
            EXPECT_EQ(progress.boxes.open, 0);
            EXPECT_TRUE(shellCalls.calls.empty());
            EXPECT_TRUE(questions.texts.empty());
            EXPECT_FALSE(fs::exists(path));
            // Looks at the whole folder and not just the expected name, so a partly written file
            // under another name is noticed too.
            for (const auto& entry : fs::directory_iterator(temp.path))
                EXPECT_FALSE(entry.is_regular_file()) << "left: " << entry.path();
        }
    }
}
