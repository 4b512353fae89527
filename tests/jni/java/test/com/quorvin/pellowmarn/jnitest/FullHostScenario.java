package com.quorvin.pellowmarn.jnitest;

import com.quorvin.pellowmarn.AndroidJNI;
import com.quorvin.pellowmarn.engine.NativeRenderer;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.BooleanSupplier;

/**
 * The library with the test's recording host: start-up on a French device, the splash and the
 * start screen, a lost GL context, a touch, the back key, pause and resume, the host callbacks
 * (from the engine thread and from a second thread), the message bridge and the analytics hit to
 * a local server.
 */
final class FullHostScenario extends Scenario {
  private static final String ENGINE_THREAD = "main";
  // The start screen's sound button, at (312, 170) in design space once the picture has panned
  // and the button has grown (4.6 s after the start screen is built).
  private static final float SOUND_X = viewX(312);
  private static final float SOUND_Y = viewY(170);
  private static final String CLICK = "audio.playEffect 2. play other button.mp3 false";
  private static final String AD_AVAILABLE = "AdColony ad Available";
  private static final String VIDEO_SHOWN = "AdColony Video Compelte";

  private final List<String> hits = new CopyOnWriteArrayList<>();

  FullHostScenario(JniHostTest.Options options) throws IOException {
    super(options, "full-host");
  }

  private HttpServer startAnalyticsServer() throws IOException {
    HttpServer server =
        HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
    server.createContext("/", exchange -> {
      hits.add(exchange.getRequestURI().toString());
      byte[] body = "ok".getBytes(StandardCharsets.UTF_8);
      exchange.sendResponseHeaders(200, body.length);
      try (OutputStream out = exchange.getResponseBody()) {
        out.write(body);
      }
    });
    server.start();
    return server;
  }

  /** Frames until the condition holds, for at most `limitSeconds` of real time. */
  private boolean framesUntil(BooleanSupplier condition, double limitSeconds) {
    long end = System.nanoTime() + (long) (limitSeconds * 1e9);
    while (!condition.getAsBoolean()) {
      if (System.nanoTime() > end) return false;
      frames(1);
    }
    return true;
  }

  @Override
  boolean run() throws Exception {
    HttpServer server = startAnalyticsServer();
    load();
    NativeRenderer.nativeSetStorageDir(storeDir.toString());
    NativeRenderer.nativeSetAssetDir(options.get("assets"));
    NativeRenderer.nativeSetDeviceLanguage("fr");
    NativeRenderer.nativeSetAnalytics(true, "127.0.0.1:" + server.getAddress().getPort());
    NativeRenderer.nativeSetRandomSeed(1);
    NativeRenderer.nativeSetFixedStep(STEP);

    startUp();
    lostContext();
    advanceTo(7.0);
    touchAndKeys();
    pauseAndResume();
    fromSecondThread();
    callbacksFromEngineThread();
    badInput();
    analytics();
    levelMap();

    List<HostCalls.Call> all = HostCalls.all();
    checks.check("every call into the host came on the engine thread",
        allOnThread(all, ENGINE_THREAD), all);
    checks.equal("-Xcheck:jni found nothing to warn about", 0L, log.count("WARNING"));
    checks.equal("no host call threw", 0L, log.count("threw a Java exception"));
    checks.equal("no class or method of the host was missing", 0L,
        log.count("calls to it are skipped"));
    server.stop(0);
    return !checks.failed();
  }

  private void startUp() {
    int mark = HostCalls.mark();
    NativeRenderer.nativeInit(WIDTH, HEIGHT);
    checks.equal("renderer init: the host is told the French device index first",
        List.of("call_multilang 19"), HostCalls.texts(mark, false));
    checks.equal("without a GL context the game runs undrawn, said once", 1L,
        log.count("no GL context is current"));
    checks.equal("start-up resets Scale_Ratio", "float 1.0", store.get("Scale_Ratio"));
    checks.equal("start-up resets Ad_Gravity_Bottom", "bool true", store.get("Ad_Gravity_Bottom"));

    seconds(2.5);
    checks.equal("2.0 s after the splash the start screen tells the host its state and language",
        List.of("call_multilang 19", "mainScreenTrue", "showMore", "call_multilang 1"),
        HostCalls.texts(mark, false));
    checks.check("the splash starts the title music, looped",
        contains(HostCalls.texts(mark, true), "audio.playBackgroundMusic ")
            && HostCalls.texts(mark, true).stream()
                .filter(s -> s.startsWith("audio.playBackgroundMusic "))
                .allMatch(s -> s.endsWith(" true")),
        HostCalls.texts(mark, true));
  }

  private void lostContext() {
    int mark = HostCalls.mark();
    NativeRenderer.nativeInit(WIDTH, HEIGHT);
    seconds(0.5);
    checks.equal("a second renderer init makes no scene: no host call", List.of(),
        HostCalls.texts(mark, false));
    checks.check("a second renderer init does not start the music again",
        !contains(HostCalls.texts(mark, true), "audio.playBackgroundMusic"),
        HostCalls.texts(mark, true));
    checks.equal("a second renderer init without a GL context is logged", 1L,
        log.count("again without a current GL context"));
  }

  private boolean soundButtonWorks() {
    return assetsPresent();
  }

  private void touchAndKeys() {
    int mark = HostCalls.mark();
    tap(SOUND_X, SOUND_Y);
    if (soundButtonWorks()) {
      checks.equal("a tap on the sound button clicks and turns the music down",
          List.of(CLICK, "audio.setBackgroundMusicVolume 0.0"),
          withoutIds(HostCalls.texts(mark, true)));
    } else {
      checks.skip("a tap on the start screen's sound button", "no asset pack");
    }

    mark = HostCalls.mark();
    checks.check("the back key is handled", NativeRenderer.nativeKeyDown(4), "false");
    checks.equal("the back key waits for the next frame", List.of(), HostCalls.texts(mark, false));
    frames(1);
    checks.equal("the back key on the start screen calls the host's back-key operation",
        List.of("getInstance"), HostCalls.texts(mark, false));
    mark = HostCalls.mark();
    checks.check("another key is left to the host", !NativeRenderer.nativeKeyDown(82), "true");
    frames(1);
    checks.equal("another key does nothing", List.of(), HostCalls.texts(mark, false));
  }

  /** The effects resume only with the sound switch on. */
  private List<String> resumeCalls(boolean soundOn) {
    return soundOn ? List.of("audio.resumeBackgroundMusic", "audio.resumeAllEffects")
                   : List.of("audio.resumeBackgroundMusic");
  }

  private void pauseAndResume() {
    boolean soundOn = !soundButtonWorks();  // the tap above switched it off
    int mark = HostCalls.mark();
    NativeRenderer.nativeOnPause();
    checks.equal("a pause on the engine thread pauses the music and the effects at once",
        List.of("audio.pauseBackgroundMusic", "audio.pauseAllEffects"),
        HostCalls.texts(mark, true));
    frames(30);
    mark = HostCalls.mark();
    NativeRenderer.nativeOnPause();
    frames(1);
    checks.equal("a second pause does nothing", List.of(), HostCalls.texts(mark, true));
    mark = HostCalls.mark();
    NativeRenderer.nativeOnResume();
    checks.equal("a resume brings back the music, the effects only with the sound on",
        resumeCalls(soundOn), HostCalls.texts(mark, true));
    mark = HostCalls.mark();
    NativeRenderer.nativeOnResume();
    frames(1);
    checks.equal("a second resume does nothing", List.of(), HostCalls.texts(mark, true));
  }

  private void fromSecondThread() throws InterruptedException {
    boolean soundOn = !soundButtonWorks();
    int mark = HostCalls.mark();
    Thread ui = new Thread(() -> {
      AndroidJNI.ScaleMyView("89");
      AndroidJNI.isAdColonyAdAvailable();
      NativeRenderer.nativeOnPause();
      NativeRenderer.nativeOnResume();
      NativeRenderer.nativeTouchesBegin(ids(1), at(SOUND_X), at(SOUND_Y));
      NativeRenderer.nativeTouchesEnd(ids(1), at(SOUND_X), at(SOUND_Y));
      NativeRenderer.nativeKeyDown(4);
      AndroidJNI.nativeSendMessage("{not json");
    }, "host-ui");
    ui.start();
    ui.join();
    checks.equal("calls from another thread wait for the engine thread", List.of(),
        HostCalls.since(mark));

    frames(1);
    List<HostCalls.Call> calls = HostCalls.since(mark);
    checks.check("they run in the next frame, on the engine thread", !calls.isEmpty()
        && allOnThread(calls, ENGINE_THREAD), calls);
    checks.check("isAdColonyAdAvailable shows the message box",
        HostCalls.texts(mark, false).contains("messageBox " + AD_AVAILABLE + "|" + AD_AVAILABLE),
        calls);
    List<String> audio = withoutIds(HostCalls.texts(mark, true));
    List<String> lifecycle = new java.util.ArrayList<>(
        List.of("audio.pauseBackgroundMusic", "audio.pauseAllEffects"));
    lifecycle.addAll(resumeCalls(soundOn));
    checks.equal("pause and resume from another thread run in order in the next frame", lifecycle,
        audio.subList(0, Math.min(audio.size(), lifecycle.size())));
    if (soundButtonWorks()) {
      checks.equal("a tap from another thread turns the music up again",
          List.of(CLICK, "audio.setBackgroundMusicVolume 0.3"),
          audio.subList(Math.min(audio.size(), lifecycle.size()), audio.size()));
    }
    checks.check("the back key from another thread reaches the start screen",
        HostCalls.texts(mark, false).contains("getInstance"), calls);
    checks.equal("a message that is not JSON is logged", 1L,
        log.count("MessageBridge: ignored a message that is not valid JSON"));

    seconds(1.0);
    checks.equal("ScaleMyView(\"89\") keeps the scale 0.9", "float 0.9", store.get("Scale_Ratio"));
    checks.equal("ScaleMyView logs the scale", 1L, log.count("Scale : 0.900000"));
    checks.equal("ScaleMyView logs the number", 1L, log.count("89 View Scale"));
    checks.equal("isAdColonyAdAvailable stores true", "bool true",
        store.get("isAdColonyAdAvailable"));
  }

  private void callbacksFromEngineThread() {
    int mark = HostCalls.mark();
    AndroidJNI.AdColonyVideoShown();
    checks.equal("a callback on the engine thread waits for the next frame too", List.of(),
        HostCalls.since(mark));
    frames(1);
    checks.equal("AdColonyVideoShown shows its message box",
        List.of("messageBox " + VIDEO_SHOWN + "|" + VIDEO_SHOWN), HostCalls.texts(mark, false));
    checks.equal("AdColonyVideoShown stores false", "bool false",
        store.get("isAdColonyAdAvailable"));

    AndroidJNI.nativeSendMessage(
        "{\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":{}}");
    frames(1);
    checks.equal("a message reaches the bridge (no settings panel on this screen)", 1L,
        log.count("MessageBridge: no selector \"ChangeLabelSelector\""));
  }

  private void badInput() {
    int mark = HostCalls.mark();
    NativeRenderer.nativeTouchesBegin(ids(1, 2), at(10), at(10));
    NativeRenderer.nativeTouchesMove(null, at(10), at(10));
    NativeRenderer.nativeTouchesEnd(ids(), at(), at());
    NativeRenderer.nativeTouchesBegin(ids(3), at(Float.NaN), at(10));
    AndroidJNI.ScaleMyView(null);
    frames(2);
    checks.equal("touch arrays of different lengths are dropped", 1L,
        log.count("arrays differ in length"));
    checks.equal("a null touch array is dropped", 1L, log.count("a touch event with a null array"));
    checks.equal("a touch event without touches is dropped", 1L, log.count("without touches"));
    checks.equal("a touch that is not a number is dropped", 1L, log.count("not a number"));
    checks.equal("ScaleMyView(null) is dropped", 1L, log.count("ScaleMyView(null); ignored"));
    checks.check("bad input changes nothing the host sees",
        !contains(HostCalls.texts(mark, false), "messageBox"), HostCalls.since(mark));
  }

  private void analytics() {
    boolean arrived =
        framesUntil(() -> hits.stream().anyMatch(h -> h.contains("cd=StartScreen")), 20);
    checks.check("the start screen's hit reaches the analytics host", arrived, hits);
    String hit = hits.stream().filter(h -> h.contains("cd=StartScreen")).findFirst().orElse("");
    checks.check("the hit is an appview of the 1024x768 window on /collect",
        hit.startsWith("/collect?v=1&ul=en-us&t=appview&sr=1024x768&"), hit);
    checks.check("the completion comes back to the game",
        framesUntil(() -> log.count("Success. Thank You") > 0, 20), "no \"Success\" line");
  }

  /**
   * The play button leads to the level map, whose build step shows the full-screen ad through
   * the engine's host activity. The button sits at (512, 170) in design space; the view scale of
   * 0.9 about the top edge (ScaleMyView above) puts it at y = 768 - 598 * 0.9 = 229.8. It ignores
   * taps while it moves (it bounces every few seconds), so the tap is tried a few times.
   */
  private void levelMap() {
    if (!soundButtonWorks()) {
      checks.skip("the play button and the level map's full-screen ad", "no asset pack");
      return;
    }
    int mark = HostCalls.mark();
    for (int attempt = 0; attempt < 12 && !HostCalls.texts(mark, false).contains("showMore");
         attempt++) {
      tap(viewX(512), viewY(229.8f));
      seconds(0.5);
    }
    checks.equal("the play button leads to the level map, which shows the full-screen ad",
        List.of("mainScreenFalse", "mainScreenFalse", "showInterstitialAd", "showMore"),
        HostCalls.texts(mark, false));
  }

  /** Audio texts without the effect ids, which the engine hands out. */
  private static List<String> withoutIds(List<String> audio) {
    return audio.stream().map(s -> s.replaceAll(" #\\d+$", "")).toList();
  }
}
