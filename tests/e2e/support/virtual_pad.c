// Preloaded into the game by e2e scripts (LD_PRELOAD): one virtual game controller, attached at the game's first
// event poll, whose buttons follow a text file. The file named by MKH_E2E_PAD_FILE holds the names of the buttons
// held down, as SDL names them ("a", "b", "x", "y", "dpup", "dpdown", ...), separated by blanks; an empty or missing
// file holds none. The game sees a controller that SDL maps by itself, as a plugged-in pad.
#define _GNU_SOURCE
#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static SDL_Joystick* joystick = NULL;
static char last_state[512] = "";

static void attach_pad(void)
{
    if (joystick != NULL || SDL_WasInit(SDL_INIT_JOYSTICK) == 0)
        return;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "e2e virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0)
        joystick = SDL_JoystickOpen(index);
}

static int held(const char* state, const char* name)
{
    char copy[sizeof last_state];
    strncpy(copy, state, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    for (char* word = strtok(copy, " \t\r\n"); word != NULL; word = strtok(NULL, " \t\r\n"))
    {
        if (strcmp(word, name) == 0)
            return 1;
    }
    return 0;
}

static void follow_file(void)
{
    const char* path = getenv("MKH_E2E_PAD_FILE");
    if (joystick == NULL || path == NULL)
        return;
    char state[sizeof last_state] = "";
    FILE* file = fopen(path, "r");
    if (file != NULL)
    {
        size_t length = fread(state, 1, sizeof state - 1, file);
        state[length] = '\0';
        fclose(file);
    }
    if (strcmp(state, last_state) == 0)
        return;
    strcpy(last_state, state);
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
    {
        const char* name = SDL_GameControllerGetStringForButton((SDL_GameControllerButton)button);
        if (name != NULL)
            SDL_JoystickSetVirtualButton(joystick, button, held(state, name) ? SDL_PRESSED : SDL_RELEASED);
    }
}

int SDL_PollEvent(SDL_Event* event)
{
    static int (*real_poll)(SDL_Event*) = NULL;
    if (real_poll == NULL)
        real_poll = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    attach_pad();
    follow_file();
    return real_poll(event);
}
