// Reads and writes progress records with the runtime's binary formatter, so that the
// tests can check our reader and writer against an independent implementation.
//   save_interop read FILE              prints the record's fields
//   save_interop write FILE SCENARIO    writes a record: fighters, empty, emptied, many
//   save_interop bench FILE ROUNDS      times encoding and decoding of FILE's record
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public enum BotRang { master = 0, slave = 1 }

[Serializable]
public enum WeaponID { shotGun = 0, laser = 1, machinegun = 2 }

[Serializable]
public struct PlaceID {
    public int i;
    public int j;
    public int k;
    public PlaceID(int i, int j, int k) { this.i = i; this.j = j; this.k = k; }
}

[Serializable]
public class BotModel {
    public double ID;
    public BotRang BotRang;
    public WeaponID WeaponID;
    public PlaceID Place;
    public int Level;
    public BotModel(double id, BotRang rang, WeaponID weapon, PlaceID place, int level) {
        ID = id; BotRang = rang; WeaponID = weapon; Place = place; Level = level;
    }
}

[Serializable]
public class MainModel {
    public bool FirstStart = true;
    public int MoneyCount = 300;
    public bool MoneyCountChanged = false;
    public int Level = 1;
    public Dictionary<double, BotModel> BotModels = new Dictionary<double, BotModel>();
}

public static class SaveInterop {
    static string Bits(double d) { return BitConverter.DoubleToInt64Bits(d).ToString("X16"); }

    // One line per field; doubles as their bit patterns so that equality is exact.
    static void Print(MainModel m) {
        Console.WriteLine("FirstStart " + (m.FirstStart ? 1 : 0));
        Console.WriteLine("MoneyCount " + m.MoneyCount);
        Console.WriteLine("MoneyCountChanged " + (m.MoneyCountChanged ? 1 : 0));
        Console.WriteLine("Level " + m.Level);
        foreach (var pair in m.BotModels) {
            var b = pair.Value;
            Console.WriteLine("Bot " + Bits(pair.Key) + " " + Bits(b.ID) + " " + (int)b.BotRang + " " +
                              (int)b.WeaponID + " " + b.Place.i + " " + b.Place.j + " " + b.Place.k + " " + b.Level);
        }
    }

    static void Add(MainModel m, double id, BotRang r, WeaponID w, int i, int j, int k, int level) {
        m.BotModels.Add(id, new BotModel(id, r, w, new PlaceID(i, j, k), level));
    }

    static MainModel Scenario(string name) {
        var m = new MainModel();
        switch (name) {
            case "empty":
                break;
            case "fighters":
                m.FirstStart = false; m.MoneyCount = 450; m.MoneyCountChanged = true; m.Level = 2;
                Add(m, 1, BotRang.master, WeaponID.machinegun, 1, 0, 0, 2);
                Add(m, 1766400000123.456, BotRang.slave, WeaponID.laser, 0, 0, 2, 1);
                break;
            case "emptied":
                m.FirstStart = false; m.MoneyCount = -5; m.Level = 3;
                Add(m, 1, BotRang.master, WeaponID.shotGun, 1, 0, 0, 1);
                m.BotModels.Remove(1);
                break;
            case "many":
                m.FirstStart = false; m.MoneyCount = int.MaxValue; m.MoneyCountChanged = true; m.Level = 3;
                Add(m, 1, BotRang.master, WeaponID.machinegun, 1, 0, 0, 4);
                for (int n = 1; n < 75; n++)
                    Add(m, 1766400000000.0 + n * 37.125 + 0.001, BotRang.slave, (WeaponID)(n % 3),
                        n % 5, (n / 5) % 5, n / 25, 1 + n % 4);
                break;
            default:
                throw new ArgumentException("unknown scenario " + name);
        }
        return m;
    }

    public static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        if (args.Length == 2 && args[0] == "read") {
            using (var s = File.OpenRead(args[1])) Print((MainModel)formatter.Deserialize(s));
            return 0;
        }
        if (args.Length == 3 && args[0] == "write") {
            using (var s = File.Create(args[1])) formatter.Serialize(s, Scenario(args[2]));
            return 0;
        }
        if (args.Length == 3 && args[0] == "bench") {
            byte[] bytes = File.ReadAllBytes(args[1]);
            int rounds = int.Parse(args[2]);
            MainModel m;
            using (var s = new MemoryStream(bytes)) m = (MainModel)formatter.Deserialize(s);
            var watch = Stopwatch.StartNew();
            for (int n = 0; n < rounds; n++)
                using (var s = new MemoryStream(bytes)) formatter.Deserialize(s);
            double decode = watch.Elapsed.TotalMilliseconds * 1000.0 / rounds;
            watch.Restart();
            for (int n = 0; n < rounds; n++)
                using (var s = new MemoryStream()) formatter.Serialize(s, m);
            double encode = watch.Elapsed.TotalMilliseconds * 1000.0 / rounds;
            Console.WriteLine("encode_us " + encode.ToString(System.Globalization.CultureInfo.InvariantCulture));
            Console.WriteLine("decode_us " + decode.ToString(System.Globalization.CultureInfo.InvariantCulture));
            return 0;
        }
        Console.Error.WriteLine("usage: save_interop read FILE | write FILE SCENARIO | bench FILE ROUNDS");
        return 2;
    }
}
