#include "FramePixels.h"

#include <GL/glew.h>

void readFramePixels(int x, int y, int width, int height, unsigned char* rgb) {
    glFinish();
    GLint drawn = 0, read = 0;
    const bool framebufferObjects = glBindFramebuffer != nullptr;
    if (framebufferObjects) {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        if (read != drawn)
            glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
    }
    glReadBuffer(drawn == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    if (framebufferObjects && read != drawn)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
}
