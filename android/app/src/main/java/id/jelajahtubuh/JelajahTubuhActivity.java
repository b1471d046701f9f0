package id.jelajahtubuh;

import org.libsdl.app.SDLActivity;

/**
 * The lesson's activity: SDL's activity (from the SDL2 source tree, see docs/android.md) with the
 * project's own libraries and entry point.
 *
 * Everything else is SDL's: it forwards touches and the Back key to the native side (the program
 * sets SDL_HINT_ANDROID_TRAP_BACK_BUTTON, so Back reaches the lesson as a key and the system acts
 * only when the lesson did not take it), tells the native side when the app goes to the background
 * and comes back (the program pauses its sound then and resumes it after), and blocks the native
 * loop while the app is in the background, so the timeline does not run on unseen.
 */
public class JelajahTubuhActivity extends SDLActivity {
    /** The native libraries, dependencies first; libmain.so is the program (app/main/main.cpp). */
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    /**
     * The program's own main(): it is plain C++ that includes no SDL header, so it is not renamed to
     * SDL_main, and the activity calls it by its real name.
     */
    @Override
    protected String getMainFunction() {
        return "main";
    }

    /** No options: the assets are the APK's own (packed from the repository's assets/ folder). */
    @Override
    protected String[] getArguments() {
        return new String[0];
    }
}
