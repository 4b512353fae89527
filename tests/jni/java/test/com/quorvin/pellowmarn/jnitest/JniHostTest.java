package com.quorvin.pellowmarn.jnitest;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The JNI host test: a Java host that loads build/libpellowmarn.so and drives it through the
 * native methods of NativeRenderer and AndroidJNI, recording what the library calls back.
 *
 * <p>Each scenario runs in a child JVM of its own (the library keeps one game per process), with
 * -Xcheck:jni and its standard error sent to a file: the engine writes its log there, and the
 * scenario reads it for the log lines it expects. The parent runs the scenarios one after the
 * other and fails when one fails, printing that child's log.
 *
 * <pre>
 * JniHostTest --java JAVA --lib LIB --classes DIR --host-classes DIR --assets DIR
 * </pre>
 */
public final class JniHostTest {
  private JniHostTest() {}

  static final class Options {
    final Map<String, String> values = new HashMap<>();

    static Options parse(String[] args) {
      Options o = new Options();
      for (int i = 0; i + 1 < args.length; i += 2) {
        if (!args[i].startsWith("--")) {
          throw new IllegalArgumentException("bad argument " + args[i]);
        }
        o.values.put(args[i].substring(2), args[i + 1]);
      }
      return o;
    }

    String get(String name) {
      String v = values.get(name);
      if (v == null) throw new IllegalArgumentException("missing --" + name);
      return v;
    }

    List<String> asArguments() {
      List<String> out = new ArrayList<>();
      for (Map.Entry<String, String> e : values.entrySet()) {
        out.add("--" + e.getKey());
        out.add(e.getValue());
      }
      return out;
    }
  }

  public static void main(String[] args) throws Exception {
    Options options = Options.parse(args);
    String child = options.values.get("child");
    if (child != null) {
      boolean ok = switch (child) {
        case "full-host" -> new FullHostScenario(options).run();
        case "no-host" -> new NoHostScenario(options).run();
        default -> throw new IllegalArgumentException("no scenario " + child);
      };
      System.out.flush();
      Runtime.getRuntime().halt(ok ? 0 : 1);
    }

    String classes = options.get("classes");
    String withHost = classes + File.pathSeparator + options.get("host-classes");
    boolean ok = runChild(options, "full-host", withHost, List.of());
    // Without the host's classes, and with the device language left to java.util.Locale.
    ok &= runChild(options, "no-host", classes, List.of("-Duser.language=de", "-Duser.country=DE"));
    System.out.println(ok ? "JNI host test passed" : "JNI host test FAILED");
    System.exit(ok ? 0 : 1);
  }

  private static boolean runChild(Options options, String scenario, String classPath,
      List<String> jvmOptions) throws IOException, InterruptedException {
    Path log = Files.createTempFile("pellowmarn-jni-" + scenario + "-", ".log");
    List<String> command = new ArrayList<>();
    command.add(options.get("java"));
    command.add("-Xcheck:jni");
    command.addAll(jvmOptions);
    command.add("-cp");
    command.add(classPath);
    command.add(JniHostTest.class.getName());
    command.addAll(options.asArguments());
    command.addAll(List.of("--child", scenario, "--log", log.toString()));
    System.out.println("== " + scenario);
    Process p = new ProcessBuilder(command)
        .redirectOutput(ProcessBuilder.Redirect.INHERIT)
        .redirectError(log.toFile())
        .start();
    int status = p.waitFor();
    boolean ok = status == 0;
    if (!ok) {
      System.out.println("== " + scenario + " failed (exit status " + status + "); its log:");
      List<String> lines = Files.readAllLines(log, StandardCharsets.UTF_8);
      int from = Math.max(0, lines.size() - 300);
      for (String line : lines.subList(from, lines.size())) System.out.println("  | " + line);
    }
    Files.deleteIfExists(log);
    return ok;
  }
}
