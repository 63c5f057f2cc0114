// The OpenGL driver keeps a little memory of its display until the process
// ends (the display stays open for the whole run): not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libglapi.so\n";
}
