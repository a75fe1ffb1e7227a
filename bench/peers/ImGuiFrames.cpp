// The gallery's "Basics" page written with Dear ImGui and its GLFW and
// OpenGL 2 backends, for the frames benchmark's figures beside the
// toolkit's (bench_Frames.cpp): the same window, the same change at each
// frame, the same CPU time per frame. Dear ImGui draws every frame whole.
//
//   moxgui_imgui_frames_peer value|scroll|wheel FRAMES
//
// "wheel" is a window filled by a list of 10,000 rows, scrolled by a notch
// of the wheel at each frame.
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl2.h>

#include <GLFW/glfw3.h>

#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

namespace {

// Counts the CPU time of the whole process, so time spent waiting does not enter the difference of
// two readings. 2 s and 500,000,000 ns give 2.5.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void Rows(int count, float scrollY, bool scroll)
{
    // A height of 0 takes all that is left of the window, and -30 leaves 30 pixels free below the
    // list. A child needs its EndChild whatever BeginChild returns, so the result is not tested.
    ImGui::BeginChild("rows", ImVec2(0, scroll ? 0 : -30), true);
    if (scroll) {
        ImGui::SetScrollY(scrollY);
    }
    // The clipper yields the range of rows in view while the scroll range stays that of the full
    // count, so 10,000 rows cost about what the visible ones do.
    ImGuiListClipper clipper;
    clipper.Begin(count);
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            ImGui::Text("Row %d", row);
        }
    }
    ImGui::EndChild();
}

// The widgets write the user's changes back through these references, so the values must outlive
// the frame; main keeps them outside its loop.
void Basics(int& value, int& size, bool& remember, bool& dark, int& choice, char* name, float scrollY, bool scroll)
{
    if (ImGui::BeginMenuBar()) {
        for (const char* title : {"File", "Edit", "View", "Help"}) {
            // Unlike a child window, a menu, a tab bar or a tab item is ended only when its Begin
            // returned true.
            if (ImGui::BeginMenu(title)) {
                ImGui::EndMenu();
            }
        }
        ImGui::EndMenuBar();
    }
    if (!ImGui::BeginTabBar("tabs")) {
        return;
    }
    if (ImGui::BeginTabItem("Basics")) {
        ImGui::InputText("Name", name, 64);
        ImGui::Button("OK");
        ImGui::SameLine();
        ImGui::Button("Cancel");
        ImGui::Checkbox("Remember me", &remember);
        ImGui::RadioButton("Small", &size, 0);
        ImGui::SameLine();
        ImGui::RadioButton("Medium", &size, 1);
        ImGui::SameLine();
        ImGui::RadioButton("Large", &size, 2);
        ImGui::SliderInt("##amount", &value, 0, 100);
        ImGui::SameLine();
        ImGui::ProgressBar(static_cast<float>(value) / 100, ImVec2(120, 0));
        ImGui::SameLine();
        ImGui::Text("%d%%", value);
        Rows(1000, scrollY, scroll);
        ImGui::Checkbox("Dark theme", &dark);
        ImGui::SameLine();
        const char* sizes[] = {"Small", "Medium", "Large"};
        ImGui::Combo("Size", &choice, sizes, 3);
        ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Data")) {
        ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("More")) {
        ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || glfwInit() == GLFW_FALSE) {
        std::cerr << "usage: moxgui_imgui_frames_peer value|scroll|wheel FRAMES\n";
        return 2;
    }
    const bool scroll = std::strcmp(argv[1], "scroll") == 0;
    const bool wheel = std::strcmp(argv[1], "wheel") == 0;
    const int frames = std::stoi(argv[2]);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    GLFWwindow* window = glfwCreateWindow(640, 480, "Frames", nullptr, nullptr);
    if (window == nullptr) {
        return 1;
    }
    glfwMakeContextCurrent(window);
    // Swapping buffers does not wait for the display's refresh.
    glfwSwapInterval(0);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // No settings file is read or written, so a run cannot start from what an earlier one left.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL2_Init();

    int value = 50;
    int size = 1;
    int choice = 1;
    bool remember = false;
    bool dark = false;
    char name[64] = "";
    double start = 0;
    for (int frame = 0; frame <= frames && glfwWindowShouldClose(window) == GLFW_FALSE; ++frame) {
        // Frame 0 goes untimed, which keeps one-time work such as building the font texture out of
        // the figure. With FRAMES at 100 the loop makes 101 passes and times the last 100.
        if (frame == 1) {
            start = CpuSeconds();
        }
        glfwPollEvents();
        ImGui_ImplOpenGL2_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        // This has to follow the GLFW backend, which fills in its own input, and precede NewFrame,
        // which reads it. The pointer must be over the list for the wheel to scroll it.
        if (wheel) {
            ImGui::GetIO().MousePos = ImVec2(320, 240);
            ImGui::GetIO().MouseWheel = -1;
        }
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("Gallery", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoMove);
        if (wheel) {
            Rows(10000, 0, false);
        } else {
            // The value runs from 0 to 99 and starts over. When scrolling it is left alone and the
            // offset moves instead, by 20 pixels a frame: 3980 at frame 199, then 0 again.
            value = scroll ? value : frame % 100;
            Basics(value, size, remember, dark, choice, name, static_cast<float>((frame % 200) * 20), scroll);
        }
        ImGui::End();
        ImGui::Render();
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.94F, 0.94F, 0.94F, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(window);
    }
    std::cout << argv[1] << " imgui " << (CpuSeconds() - start) / frames * 1000 << " ms per frame\n";
    // The backends go before the context they are attached to, and the window before GLFW itself.
    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
