#!/usr/bin/env python3
"""Writes opengl_entry_points.h and opengl_names.cpp from the system's
GL/gl.h, GL/glext.h, GL/glu.h and the extension table below.

    python3 engine/gl/generate_names.py /usr/include engine/gl

The OpenGL 1.1 names are every prototype of gl.h before its OpenGL 1.2
section, sorted. The version groups follow the published specifications:
1.2 is the core 1.2 functions with the imaging subset; 1.4 leaves out
glBlendColor and glBlendEquation, which belong to 1.2. An extension group is
the extension's section of glext.h (GL_ARB_vertex_program with the program
functions that the header lists under GL_ARB_fragment_program), cut to the
size in the table; the window-system groups are listed here, since Linux
has no header for them."""
import re
import sys

inc, out = sys.argv[1], sys.argv[2]
gl = open(inc + '/GL/gl.h').read()
ext = open(inc + '/GL/glext.h').read()
glu = open(inc + '/GL/glu.h').read()


def protos(text, entry='GLAPIENTRY'):
    return re.findall(r'GLAPI[^;]*?' + entry + r'\s*(gl\w+)\s*\(', text)


def between(text, a, b):
    i = text.index(a)
    return text[i:text.index(b, i)]


gl11 = sorted(set(protos(gl[:gl.index('* OpenGL 1.2')])))
assert len(gl11) == 336, len(gl11)

sections = {}
for m in re.finditer(r'#ifndef (GL_\w+)\n#define \1 1\n(.*?)#endif /\* \1 \*/', ext, re.S):
    sections[m.group(1)] = protos(m.group(2), 'APIENTRY')

v12 = protos(between(gl, '* OpenGL 1.2', '* GL_ARB_imaging'), 'GLAPIENTRY') + \
    protos(between(gl, '* GL_ARB_imaging', '* OpenGL 1.3'), 'GLAPIENTRY')
v14 = [n for n in sections['GL_VERSION_1_4'] if n not in ('glBlendColor', 'glBlendEquation')]
versions = [('1_2', v12), ('1_3', sections['GL_VERSION_1_3']), ('1_4', v14),
            ('1_5', sections['GL_VERSION_1_5']), ('2_0', sections['GL_VERSION_2_0'])]
for (name, names), size in zip(versions, (38, 46, 45, 19, 93)):
    assert len(names) == size, (name, len(names))

wgl_groups = {
    'WGL_ARB_buffer_region': ['wglCreateBufferRegionARB', 'wglDeleteBufferRegionARB', 'wglSaveBufferRegionARB',
                              'wglRestoreBufferRegionARB'],
    'WGL_ARB_extensions_string': ['wglGetExtensionsStringARB'],
    'WGL_ARB_pixel_format': ['wglGetPixelFormatAttribivARB', 'wglGetPixelFormatAttribfvARB',
                             'wglChoosePixelFormatARB'],
    'WGL_ARB_make_current_read': ['wglMakeContextCurrentARB', 'wglGetCurrentReadDCARB'],
    'WGL_ARB_pbuffer': ['wglCreatePbufferARB', 'wglGetPbufferDCARB', 'wglReleasePbufferDCARB',
                        'wglDestroyPbufferARB', 'wglQueryPbufferARB'],
    'WGL_ARB_render_texture': ['wglBindTexImageARB', 'wglReleaseTexImageARB', 'wglSetPbufferAttribARB'],
    'WGL_EXT_display_color_table': ['wglCreateDisplayColorTableEXT', 'wglLoadDisplayColorTableEXT',
                                    'wglBindDisplayColorTableEXT', 'wglDestroyDisplayColorTableEXT'],
    'WGL_EXT_extensions_string': ['wglGetExtensionsStringEXT'],
    'WGL_EXT_make_current_read': ['wglMakeContextCurrentEXT', 'wglGetCurrentReadDCEXT'],
    'WGL_EXT_pbuffer': ['wglCreatePbufferEXT', 'wglGetPbufferDCEXT', 'wglReleasePbufferDCEXT',
                        'wglDestroyPbufferEXT', 'wglQueryPbufferEXT'],
    'WGL_EXT_pixel_format': ['wglGetPixelFormatAttribivEXT', 'wglGetPixelFormatAttribfvEXT',
                             'wglChoosePixelFormatEXT'],
    'WGL_EXT_swap_control': ['wglSwapIntervalEXT', 'wglGetSwapIntervalEXT'],
    'WGL_NV_vertex_array_range': ['wglAllocateMemoryNV', 'wglFreeMemoryNV'],
    'WGL_I3D_digital_video_control': ['wglGetDigitalVideoParametersI3D', 'wglSetDigitalVideoParametersI3D'],
    'WGL_I3D_gamma': ['wglGetGammaTableParametersI3D', 'wglSetGammaTableParametersI3D', 'wglGetGammaTableI3D',
                      'wglSetGammaTableI3D'],
    'WGL_I3D_genlock': ['wglEnableGenlockI3D', 'wglDisableGenlockI3D', 'wglIsEnabledGenlockI3D',
                        'wglGenlockSourceI3D', 'wglGetGenlockSourceI3D', 'wglGenlockSourceEdgeI3D',
                        'wglGetGenlockSourceEdgeI3D', 'wglGenlockSampleRateI3D', 'wglGetGenlockSampleRateI3D',
                        'wglGenlockSourceDelayI3D', 'wglGetGenlockSourceDelayI3D',
                        'wglQueryGenlockMaxSourceDelayI3D'],
    'WGL_I3D_image_buffer': ['wglCreateImageBufferI3D', 'wglDestroyImageBufferI3D',
                             'wglAssociateImageBufferEventsI3D', 'wglReleaseImageBufferEventsI3D'],
    'WGL_I3D_swap_frame_lock': ['wglEnableFrameLockI3D', 'wglDisableFrameLockI3D', 'wglIsEnabledFrameLockI3D',
                                'wglQueryFrameLockMasterI3D'],
    'WGL_I3D_swap_frame_usage': ['wglGetFrameUsageI3D', 'wglBeginFrameTrackingI3D', 'wglEndFrameTrackingI3D',
                                 'wglQueryFrameTrackingI3D'],
}

# The window-system functions of libEGL that stand where the WGL functions
# of the core table stood (25 names, alphabetical).
egl = ['eglBindAPI', 'eglChooseConfig', 'eglCreateContext', 'eglCreatePbufferSurface', 'eglDestroyContext',
       'eglDestroySurface', 'eglGetConfigAttrib', 'eglGetConfigs', 'eglGetCurrentContext', 'eglGetCurrentDisplay',
       'eglGetCurrentSurface', 'eglGetDisplay', 'eglGetError', 'eglGetPlatformDisplay', 'eglGetProcAddress',
       'eglInitialize', 'eglMakeCurrent', 'eglQueryAPI', 'eglQueryContext', 'eglQueryString', 'eglQuerySurface',
       'eglReleaseThread', 'eglSwapBuffers', 'eglSwapInterval', 'eglTerminate']
assert len(egl) == 25

glu_names = sorted(set(re.findall(r'GLAPI[^;]*?GLAPIENTRY\s*(glu\w+)\s*\(', glu)))
# The NURBS callback data of the EXT form is not in every glu.h.
if 'gluNurbsCallbackDataEXT' not in glu_names:
    glu_names = sorted(glu_names + ['gluNurbsCallbackDataEXT'])
assert len(glu_names) == 59, len(glu_names)

table4 = open(out + '/extension_table.txt').read().split()
flags, groups = [], []
for item in ' '.join(table4).split(', '):
    m = re.match(r'(\S+)(?: \((\d+)\))?$', item.strip().rstrip('.'))
    name, size = m.group(1), m.group(2)
    flags.append(name)
    if size:
        size = int(size)
        if name.startswith('WGL_'):
            names = wgl_groups[name]
        elif name == 'GL_ARB_vertex_program':
            names = sections[name] + sections['GL_ARB_fragment_program']
        else:
            names = sections[name]
        names = names[:size]
        assert len(names) == size, (name, len(names), size)
        groups.append((name, names))
assert len(flags) == 282 and len(groups) == 130, (len(flags), len(groups))
assert sum(len(g[1]) for g in groups) == 912

def member(n):
    return '_' + n if n[0].isdigit() else n

def flag_member(f):
    return member(f[3:]) if f.startswith('GL_') else f

def ptr_type(n):
    if n.startswith('wgl'):
        return 'vcTGLProc'
    return 'decltype(&::' + n + ')'

ext_names = [n for _, names in versions for n in names] + [n for _, names in groups for n in names]
assert len(ext_names) == 1153
seen = set()
for n in gl11 + egl + glu_names + ext_names:
    assert n not in seen, n
    seen.add(n)

H = []
H.append('#pragma once')
H.append('// Generated by generate_names.py from the system\'s OpenGL headers: do not edit.')
H.append('// The typed entry points of the OpenGL binding (opengl_binding.h), in the')
H.append('// order the binding looks them up. Include only from source files: it brings')
H.append('// in the OpenGL, GLU and EGL headers.')
H.append('#ifndef GL_GLEXT_PROTOTYPES')
H.append('#define GL_GLEXT_PROTOTYPES 1')
H.append('#endif')
H.append('#include <EGL/egl.h>')
H.append('#include <GL/gl.h>')
H.append('#include <GL/glext.h>')
H.append('#include <GL/glu.h>')
H.append('')
H.append('namespace polyra {')
H.append('')
H.append('// Window-system functions without a header on this platform.')
H.append('using vcTGLProc = void (*)();')
H.append('')
H.append('struct vcTGLEntryPoints {')
H.append('    // OpenGL 1.1 (%d), looked up in the OpenGL library.' % len(gl11))
H += ['    %s %s;' % (ptr_type(n), n) for n in gl11]
H.append('    // The window-system functions (%d), looked up in the EGL library.' % len(egl))
H += ['    %s %s;' % (ptr_type(n), n) for n in egl]
H.append('    // GLU (%d), looked up in the GLU library.' % len(glu_names))
H += ['    %s %s;' % (ptr_type(n), n) for n in glu_names]
for name, names in versions:
    H.append('    // OpenGL %s (%d), bound while its version flag is set.' % (name.replace('_', '.'), len(names)))
    H += ['    %s %s;' % (ptr_type(n), n) for n in names]
for name, names in groups:
    H.append('    // %s (%d)' % (name, len(names)))
    H += ['    %s %s;' % (ptr_type(n), n) for n in names]
H.append('};')
H.append('static_assert(sizeof(vcTGLEntryPoints) == %d * sizeof(void*));' % (len(gl11) + len(egl) + len(glu_names) + len(ext_names)))
H.append('')
H.append('struct vcTGLExtensionFlags {')
H += ['    bool %s;' % flag_member(f) for f in flags]
H.append('};')
H.append('static_assert(sizeof(vcTGLExtensionFlags) == %d);' % len(flags))
H.append('')
H.append('// THE entry points of the process (null until bound).')
H.append('extern vcTGLEntryPoints vcGL;')
H.append('// THE extension flags, in the order of vcGLExtensionNames.')
H.append('extern vcTGLExtensionFlags vcGLExtensions;')
H.append('')
H.append('}  // namespace polyra')
open(out + '/opengl_entry_points.h', 'w').write('\n'.join(H) + '\n')

C = []
C.append('// Generated by generate_names.py from the system\'s OpenGL headers: do not edit.')
C.append('#include "engine/gl/opengl_names.h"')
C.append('')
C.append('namespace polyra {')
C.append('')
def arr(name, items):
    C.append('const char* const %s[%d] = {' % (name, len(items)))
    for i in range(0, len(items), 4):
        C.append('    ' + ' '.join('"%s",' % n for n in items[i:i + 4]))
    C.append('};')
    C.append('')
arr('vcGLCoreNames', gl11)
arr('vcGLWindowSystemNames', egl)
arr('vcGLUNames', glu_names)
arr('vcGLExtensionPointNames', ext_names)
arr('vcGLExtensionNames', flags)
C.append('const vcTGLGroup vcGLVersionGroups[5] = {')
start = 0
for i, (name, names) in enumerate(versions):
    C.append('    {%d, %d, %d},' % (i, start, len(names)))
    start += len(names)
C.append('};')
C.append('')
C.append('const vcTGLGroup vcGLExtensionGroups[%d] = {' % len(groups))
for name, names in groups:
    C.append('    {%d, %d, %d},  // %s' % (flags.index(name), start, len(names), name))
    start += len(names)
C.append('};')
C.append('')
C.append('}  // namespace polyra')
open(out + '/opengl_names.cpp', 'w').write('\n'.join(C) + '\n')
print('ok', len(gl11), len(egl), len(glu_names), len(ext_names), len(flags), len(groups))
