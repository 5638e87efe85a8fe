// The drag-out labels' pattern files, the report texts, and reports arriving
// from other threads while the editor works.
#include "EditorFixture.h"

#include "editor/BZDragLabel.h"
#include "editor/ReportTexts.h"
#include "gui/FileDrag.h"
#include "gui/Surface.h"

#include "support/TempFolder.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace bz::gui;

TEST(DragLabel, PatternFileNames) {
    struct Case {
        std::string fileNumber;
        int pattern;
        bool fill;
        const char* path;
    };
    const Case cases[] = {
        {"100", 0, false, "/d/data/10001.mid"},  {"135", 23, true, "/d/data/13548.mid"},
        {"102", 2, true, "/d/data/10227.mid"},   {"104", 8, false, "/d/data/10409.mid"},
        {"104", 9, false, "/d/data/10410.mid"},  {"100", 0, true, "/d/data/10025.mid"},
        {"100", 99, false, "/d/data/10024.mid"}, // out of range: the last pattern
    };
    for (const Case& c : cases)
        EXPECT_EQ(BZDragLabel::patternPath("/d", c.fileNumber, c.pattern, c.fill), c.path)
            << c.fileNumber << " " << c.pattern << " " << c.fill;
}

TEST(DragLabel, FileUriEscapesWhatAUriCannotHold) {
    EXPECT_EQ(fileUri("/opt/kdr/data/10001.mid"), "file:///opt/kdr/data/10001.mid");
    EXPECT_EQ(fileUri("/home/a b/K\xC3\xBC%#.mid"), "file:///home/a%20b/K%C3%BC%25%23.mid");
}

TEST(DragLabel, DraggingFromTheEditorOffersTheSelectedPattern) {
    EditedEffect fx;
    std::vector<std::string> dragged;
    fx.frame().setDragHandler([&](const std::string& path) {
        dragged.push_back(path);
        return DragResult::kCopied;
    });
    // Two of the pattern files are installed.
    kdrtest::TempFolder folder;
    std::filesystem::create_directory(folder.path() + "/data");
    for (const char* name : {"/data/13509.mid", "/data/13548.mid"})
        std::ofstream(folder.path() + name) << "MThd";
    for (BZDragLabel* label : {fx.editor().dragLabel(false), fx.editor().dragLabel(true)})
        label->setDataFolder([&] { return folder.path(); });
    fx.hostSets(16, 0.0f);      // unlink variations and fills
    fx.hostSets(17, 0.0f);      // and rhythm and kit
    fx.hostSets(0, 35 / 35.0f); // rhythm 35
    fx.hostSets(2, 8 / 23.0f);  // variation 8
    fx.hostSets(3, 23 / 23.0f); // fill 23

    auto drag = [&](BZDragLabel* label, Buttons buttons) {
        Point at = EditedEffect::centre(*label);
        fx.frame().mouseDown(at, buttons);
        fx.frame().mouseMoved({at.x + 3, at.y + 3}, buttons);
        fx.frame().mouseUp({at.x + 3, at.y + 3}, buttons);
    };
    fx.calls.clear();
    drag(fx.editor().dragLabel(false), kLButton);
    drag(fx.editor().dragLabel(true), kLButton);
    drag(fx.editor().dragLabel(true), kRButton); // the right button starts nothing
    EXPECT_EQ(dragged, (std::vector<std::string>{folder.path() + "/data/13509.mid",
                                                 folder.path() + "/data/13548.mid"}));
    // A pattern whose file is missing is not offered.
    fx.hostSets(2, 7 / 23.0f);
    EXPECT_FALSE(fx.editor().dragLabel(false)->fileAvailable());
    drag(fx.editor().dragLabel(false), kLButton);
    EXPECT_EQ(dragged.size(), 2u);
    EXPECT_EQ(fx.editor().dragLabel(true)->lastResult(), DragResult::kCopied);
    EXPECT_FALSE(fx.editor().dragLabel(true)->isDragging());
    // Labels send nothing to the host, and the next gesture works.
    EXPECT_TRUE(fx.calls.empty());
    fx.calls.clear();
    fx.click(EditedEffect::centre(fx.control(4)));
    EXPECT_EQ(fx.automation(), (std::vector<HostCall>{automate(7, 1.0f)}));
}

TEST(ReportTexts, TempoAndMemoryTexts) {
    EXPECT_EQ(tempoText(120.0), "120 BPM");
    EXPECT_EQ(tempoText(97.5), "97.5 BPM");
    // Rounded to what five characters hold, not cut off.
    EXPECT_EQ(tempoText(123.456789), "123.5 BPM");
    EXPECT_EQ(tempoText(119.999), "120.0 BPM");
    EXPECT_EQ(tempoText(99.999), "100.0 BPM");
    EXPECT_EQ(tempoText(0.1), "0.100 BPM"); // 17 digits: 0.10000000000000001
    EXPECT_EQ(memoryText(0), "0 MB");
    EXPECT_EQ(memoryText(123456789), "117.7 MB");
    EXPECT_EQ(memoryText(1048576), "1 MB");
    EXPECT_EQ(memoryText(1572864), "1.5 MB");
    EXPECT_EQ(memoryText(1), "0.000 MB"); // not "9.536" of 9.5e-07
    EXPECT_EQ(memoryText(1048575), "1.000 MB");
}

// The audio thread sends levels, tempo and fill ends, the loader thread the
// memory, the host's automation thread parameter changes, while the GUI
// thread idles, draws, and closes and reopens the editor.
TEST(EditorConcurrency, ReportsAndParametersFromOtherThreadsWhileTheEditorWorks) {
    EditedEffect fx;
    CommonEditor& ed = fx.editor();
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        for (int i = 0; !stop.load(); ++i) {
            ed.onEvent(1, 0, (i % 100) / 100.0);
            ed.onEvent(1, 1, (i % 50) / 50.0);
            ed.onEvent(3, 0, 60.0 + i % 200);
            if (i % 64 == 0)
                ed.onEvent(0, 0, 0);
        }
    });
    std::thread loader([&] {
        for (int i = 0; !stop.load(); ++i)
            ed.onEvent(2, 0, (i % 100000) * 4096);
    });
    std::thread automation([&] {
        for (int i = 0; !stop.load(); ++i)
            fx.effect().setParameter(i % 77, (i % 11) / 10.0f);
    });
    Surface target(800, 600);
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 5; ++i) {
            ed.idle();
            fx.frame().render(target);
        }
        ed.close();
        ed.idle();
        ed.openOffScreen();
    }
    stop.store(true);
    audio.join();
    loader.join();
    automation.join();
    ed.idle();
    EXPECT_NE(ed.getTempoText(), "0.0 BPM");
}
