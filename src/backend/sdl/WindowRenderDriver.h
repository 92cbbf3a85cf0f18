#pragma once
#include <string>

namespace bakery {

// Which of SDL's renderers a game window draws with.
enum class WindowRenderDriver { Gpu, Software };

// Without a GPU device the system's GL is itself a software rasteriser (a
// virtual machine, a bare X server): drawing through it costs a shader compiler,
// its threads and its libraries, about 60 MB, and a busy frame takes more CPU than
// SDL's own blitter drawing straight into the window. So with no render node in
// `deviceFolder` the window gets the software renderer; with one, the GPU.
// SDL_RENDER_DRIVER in the environment, when set, decides instead (SDL reads it).
WindowRenderDriver ChooseWindowRenderDriver(const std::string& deviceFolder = "/dev/dri");

} // namespace bakery
