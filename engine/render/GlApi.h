/*
 * Declares a set of OpenGL functions as global pointers in a namespace of their own, driven by one
 * macro list that is expanded several times: here into extern declarations, and in the source file
 * into definitions and into the loading code. Load must succeed with a context current before a
 * pointer is called, because until then the pointers are null. They are shared by the whole
 * program, so loading again replaces them for every user. Code that pulls in the namespace can
 * call them by their usual GL names.
 */
#pragma once
// The OpenGL entry points the renderer uses (internal), loaded from the current context through
// SDL. The same subset exists in OpenGL 3.3 core and OpenGL ES 3.0, so one code path serves both.
#include <GL/glcorearb.h>

namespace engine::gl {

// Each entry pairs a pointer type from the GL header with the function's name, and X is whatever
// macro the user passes in. The name serves as both the variable and, turned into a string, the
// key for the lookup, so it must be spelled exactly as GL exports it. For example,
// X(PFNGLCLEARPROC, glClear) becomes a declaration of glClear, a definition set to null, and a
// lookup of "glClear". A function the renderer starts to use needs one new line here and nothing
// elsewhere; an entry the context lacks makes Load fail, so the list should hold only what both GL
// variants offer.
#define TOVI_GL_FUNCTIONS(X)                                                  \
  X(PFNGLGETSTRINGPROC, glGetString)                                          \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                      \
  X(PFNGLGETERRORPROC, glGetError)                                            \
  X(PFNGLFINISHPROC, glFinish)                                                \
  X(PFNGLENABLEPROC, glEnable)                                                \
  X(PFNGLDISABLEPROC, glDisable)                                              \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                          \
  X(PFNGLBLENDEQUATIONPROC, glBlendEquation)                                  \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                          \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                          \
  X(PFNGLCOLORMASKPROC, glColorMask)                                          \
  X(PFNGLCULLFACEPROC, glCullFace)                                            \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                          \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                  \
  X(PFNGLSTENCILFUNCPROC, glStencilFunc)                                      \
  X(PFNGLSTENCILOPPROC, glStencilOp)                                          \
  X(PFNGLSTENCILMASKPROC, glStencilMask)                                      \
  X(PFNGLCLEARPROC, glClear)                                                  \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                        \
  X(PFNGLCLEARSTENCILPROC, glClearStencil)                                    \
  X(PFNGLVIEWPORTPROC, glViewport)                                            \
  X(PFNGLSCISSORPROC, glScissor)                                              \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                        \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                      \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                                      \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                                      \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                        \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                  \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                  \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                        \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                  \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                        \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                        \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                  \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                              \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                        \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                              \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)              \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                      \
  X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                      \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                    \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                        \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                  \
  X(PFNGLCREATESHADERPROC, glCreateShader)                                    \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                                    \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                                  \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                      \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                            \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                                    \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                  \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                                    \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                        \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                      \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                    \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                          \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                  \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                        \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                        \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                          \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                          \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                                          \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                                          \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                                          \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                            \
  X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                            \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                              \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                        \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                              \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                    \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)              \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                            \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                      \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                            \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                      \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                              \
  X(PFNGLREADBUFFERPROC, glReadBuffer)

// The extern matters: without it every source file including this header would define its own copy
// of each variable and linking would fail. The type and name come from the same entry that defines
// the pointer, so declaration and definition cannot drift apart. The macro is removed right after
// use, which keeps the helper name from leaking into the files that include this header, while the
// list itself stays defined for the source file that needs it twice more.
#define TOVI_GL_DECLARE(type, name) extern type name;
// One line expands to all the declarations, for instance extern PFNGLCLEARPROC glClear. They sit
// inside engine::gl, so they do not collide with functions of the same names that a GL library may
// export at global scope. A call through one of them looks like a plain GL call.
TOVI_GL_FUNCTIONS(TOVI_GL_DECLARE)
#undef TOVI_GL_DECLARE

// Loads every entry point; false (and the missing name) when one is absent.
bool Load(void* (*getProc)(const char*, void*), void* user, const char** missing);

}  // namespace engine::gl
